#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Types.h"

// Colours from hexadecimal texts (font styles) and packed numbers (theme colours), and the dimmed
// colour of a disabled button.
class ColorUtil {
public:
    // "ff8000" gives (255, 128, 0); an empty text gives white, a text without hex digits black.
    static loom::Rgb8 getHexStrToColor(const std::string& text);
    // From 0xRRGGBB.
    static loom::Rgb8 getHexToColor3B(uint32_t packed);
    // From 0xRRGGBBAA.
    static loom::Rgba8 getHexToColor4B(uint32_t packed);
    // From 0xRRGGBBAA with the alpha byte ignored: always opaque.
    static loom::RgbaF getHexToColor4F(uint32_t packed);
    // Each channel times `factor`, truncated (kept within 0..255).
    static loom::Rgb8 getGrayScale(const loom::Rgb8& color, float factor);
    static loom::Rgb8 getColorTo(uint32_t packed, float factor);
};
