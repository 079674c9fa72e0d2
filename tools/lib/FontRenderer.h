#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace gkt {

// Grey coverage values 0..1 on a grid; what glyphs and pixel art are turned into before they
// become a stage picture.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return width == 0 || height == 0; }
};

// A FreeType face: rasterises pictographic glyphs for the stage pictures and writes the file
// names onto placeholder pictures.
class FontRenderer {
public:
    explicit FontRenderer(const std::string& fontPath);
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool ok() const { return face_ != nullptr; }
    bool hasGlyph(uint32_t codepoint) const;

    // The glyph's ink, cropped to its bounding box, rendered `pixelSize` pixels per em.
    Coverage glyph(uint32_t codepoint, int pixelSize) const;

    // Writes UTF-8 text centred in the box, as large as fits (at most `maxPixelSize`).
    void drawCentred(Bitmap& target, const std::string& text, int x, int y, int w, int h, Rgba colour,
                     int maxPixelSize) const;

private:
    int measure(const std::vector<uint32_t>& text, int pixelSize, int* ascent, int* descent) const;

    struct Library;
    std::unique_ptr<Library> library_;
    void* face_ = nullptr;
};

std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace gkt
