/*
 * Writes and reads a one-field form body, percent-encoding on the way out and reversing it on the
 * way in, with failure reported for malformed input.
 */
#include "common/FormBody.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::string FormBody::encode(const std::string& cipherText) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string body = std::string(kField) + "=";
    // Worst case: each byte becomes three characters.
    body.reserve(body.size() + cipherText.size() * 3);
    for (unsigned char c : cipherText) {
        if (isUnreserved(c)) {
            body += static_cast<char>(c);
        } else {
            body += '%';
            body += kHex[c >> 4];
            body += kHex[c & 15];
        }
    }
    return body;
}

bool FormBody::decode(const std::string& body, std::string& cipherText) {
    const std::string prefix = std::string(kField) + "=";
    if (body.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string value = body.substr(prefix.size());
    // Tested before decoding, so a raw & is refused as a second field while an escaped %26 inside
    // the value is accepted.
    if (value.find('&') != std::string::npos) return false;
    return decodeValue(value, cipherText);
}

bool FormBody::decodeValue(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both hex digits must be there: "%4" at the end of the text fails here. On failure
            // out may already hold the part decoded so far.
            if (i + 2 >= text.size()) return false;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // "%2B" gives 2 * 16 + 11 = 43, a literal plus sign, which unescaped would have become
            // a space.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return true;
}
