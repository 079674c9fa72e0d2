// Texts crossing the Java bridge: the bytes as UTF-8 into Java's UTF-16 and back, and the same
// bytes as UTF-16 units out of Java. Whatever comes in, what goes out is well-formed, and a
// well-formed text comes back unchanged.
#include <cstdint>
#include <string>

#include "bridge/JniHelper.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Standard UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        int length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (pos + length > text.size()) return false;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        pos += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::text(data, size);

    const std::u16string wide = gk::JniHelper::utf8ToUtf16(bytes);
    const std::string back = gk::JniHelper::utf16ToUtf8(wide.data(), wide.size());
    fuzz::require(isWellFormedUtf8(back), "a text back from Java is well-formed UTF-8");
    if (isWellFormedUtf8(bytes)) fuzz::require(back == bytes, "a well-formed text survives the trip to Java");

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string fromJava = gk::JniHelper::utf16ToUtf8(units.data(), units.size());
    fuzz::require(isWellFormedUtf8(fromJava), "any Java text arrives as well-formed UTF-8");
    const std::u16string again = gk::JniHelper::utf8ToUtf16(fromJava);
    fuzz::require(gk::JniHelper::utf16ToUtf8(again.data(), again.size()) == fromJava,
                  "a text from Java goes back to Java unchanged");
    return 0;
}
