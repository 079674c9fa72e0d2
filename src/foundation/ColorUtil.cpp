/*
 * Unpacks colours from one 32-bit number by shifting a channel down and masking it to a byte. Hex
 * texts are first folded into such a number and then take the same path as theme colours. Dimming
 * works on the unpacked channels, so getColorTo unpacks first and scales afterwards.
 */
#include "foundation/ColorUtil.h"

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t channel(uint32_t packed, int shift) {
    return static_cast<uint8_t>((packed >> shift) & 255u);
}

// Truncates toward zero; a factor above 1 or below 0 must not wrap a channel around.
uint8_t scaledChannel(uint8_t value, float factor) {
    float scaled = static_cast<float>(value) * factor;
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0 and does
    // not reach the cast.
    if (!(scaled > 0)) return 0;
    if (scaled >= 255) return 255;
    return static_cast<uint8_t>(scaled);
}

}  // namespace

loom::Rgb8 ColorUtil::getHexStrToColor(const std::string& text) {
    if (text.empty()) return loom::Rgb8::white();
    uint32_t packed = 0;  // only the low 24 bits count, so longer texts may wrap harmlessly
    for (char c : text) {
        int digit = hexDigitValue(c);
        // The digits before the first other character still count: "12g4" stops at the "g" with
        // 0x12, giving (0, 0, 18).
        if (digit < 0) break;
        // A hex digit is four bits, so the earlier digits move up by one place.
        packed = (packed << 4) | static_cast<uint32_t>(digit);
    }
    return getHexToColor3B(packed);
}

loom::Rgb8 ColorUtil::getHexToColor3B(uint32_t packed) {
    return {channel(packed, 16), channel(packed, 8), channel(packed, 0)};
}

loom::Rgba8 ColorUtil::getHexToColor4B(uint32_t packed) {
    return {channel(packed, 24), channel(packed, 16), channel(packed, 8), channel(packed, 0)};
}

loom::RgbaF ColorUtil::getHexToColor4F(uint32_t packed) {
    return {channel(packed, 24) / 255.0f, channel(packed, 16) / 255.0f, channel(packed, 8) / 255.0f, 1.0f};
}

loom::Rgb8 ColorUtil::getGrayScale(const loom::Rgb8& color, float factor) {
    return {scaledChannel(color.r, factor), scaledChannel(color.g, factor), scaledChannel(color.b, factor)};
}

loom::Rgb8 ColorUtil::getColorTo(uint32_t packed, float factor) {
    return getGrayScale(getHexToColor3B(packed), factor);
}
