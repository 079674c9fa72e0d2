#pragma once

#include <string>
#include <vector>

#include "Bitmap.h"
#include "FontRenderer.h"

namespace gkt {

// Smooth shapes for the placeholder pictures, drawn over a bitmap with soft (anti-aliased) edges:
// rounded boxes with a vertical gradient, rings, discs, thick lines, polygons, and glyphs of a
// font with an outline. Coordinates are pixels from the top-left; shapes may be fractional.
class Painter {
public:
    explicit Painter(Bitmap& target) : target_(target) {}

    void roundedBox(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
    // A band `width` wide inside the box's edge.
    void roundedBorder(float x, float y, float w, float h, float radius, float width, Rgba colour);
    void disc(float cx, float cy, float radius, Rgba colour);
    void ring(float cx, float cy, float radius, float width, Rgba colour);
    void line(float x0, float y0, float x1, float y1, float width, Rgba colour);
    // Corners in order; holes are not supported.
    void polygon(const std::vector<std::pair<float, float>>& corners, Rgba colour);
    // One character as large as fits `size` pixels, centred on (cx, cy), with an outline band of
    // `outline` pixels around it when the outline colour is not transparent.
    void glyph(const FontRenderer& font, uint32_t codepoint, float cx, float cy, float size, Rgba fill,
               Rgba outlineColour = {0, 0, 0, 0}, int outline = 0);
    // A short text centred in a box, as large as fits.
    void text(const FontRenderer& font, const std::string& utf8, int x, int y, int w, int h, Rgba colour,
              int maxPixelSize);

private:
    template <class Distance>
    void fill(float x0, float y0, float x1, float y1, Rgba colour, Distance distance);

    Bitmap& target_;
};

// Colours by name for the picture roles ("blue", "red", ...); false for a name it does not know.
bool colourByName(const std::string& name, Rgba* out);
Rgba shade(Rgba colour, float factor);   // darker below 1, lighter above
Rgba withAlpha(Rgba colour, uint8_t alpha);

}  // namespace gkt
