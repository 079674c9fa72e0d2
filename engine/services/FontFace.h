#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace loom {

// One glyph drawn by FreeType: coverage 0..255, rows from the top, and where it sits from the pen
// on the baseline (pixels, `top` upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

// One TrueType/OpenType font file opened with FreeType, answering glyph advances and line height
// in font units, and drawing glyphs for the renderer. Kept open and shared by the font metrics
// service for the life of the process.
class FontFace {
public:
    // Null when FreeType cannot open the file as a scalable font.
    static std::unique_ptr<FontFace> open(const std::string& fullPath);
    ~FontFace();

    int unitsPerEm() const { return unitsPerEm_; }
    // Baseline-to-baseline distance in font units.
    int lineHeightUnits() const { return lineHeightUnits_; }
    // Top of the line to the baseline in font units.
    int ascenderUnits() const { return ascenderUnits_; }
    // Horizontal advance of a character in font units (the font's missing-glyph box for
    // characters it lacks).
    int advanceUnits(char32_t codepoint) const;
    // The glyph of a character at a size in pixels; with an outline width (pixels) the glyph's
    // stroked border, glyph included. False when FreeType cannot draw it (the bitmap is then
    // empty, as it is for a space).
    bool rasterize(char32_t codepoint, int pixelSize, int outlinePixels, GlyphBitmap& out) const;

private:
    FontFace() = default;
    void* face_ = nullptr;  // FT_Face, kept out of the header
    int unitsPerEm_ = 0;
    int lineHeightUnits_ = 0;
    int ascenderUnits_ = 0;
    mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace loom
