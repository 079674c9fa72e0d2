/*
 * Turns a request for a character into a place on a shared texture page. A lookup in glyphs_
 * answers repeats; on a miss the font face rasterizes the character, the bitmap is blurred if
 * asked, and its pixels are copied into the last page, left to right in rows. The rows touched are
 * marked for upload. Map and pages only grow until clear() drops both together, since stored
 * glyphs refer to pages by index.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <functional>

#include "engine/services/FontFace.h"

namespace loom {

namespace {
// One pixel of space around every glyph so filtering never reaches a neighbour.
constexpr int kGap = 1;

// A box blur along rows then columns, growing the bitmap by the radius on every side.
void blurBitmap(GlyphBitmap& glyph, int radius) {
    if (radius <= 0 || glyph.width == 0 || glyph.height == 0) return;
    int w = glyph.width + 2 * radius, h = glyph.height + 2 * radius;
    std::vector<int> grown(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            grown[std::size_t(y + radius) * std::size_t(w) + std::size_t(x + radius)] =
                glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
    std::vector<int> pass(grown.size(), 0);
    int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k)
                sum += grown[std::size_t(y) * std::size_t(w) + std::size_t(k)];
            // Pixels beyond the edge count as zero, so the sum is divided by the full span even
            // where the window is cut short. With radius 1, a lone pixel of 255 becomes 85, 85, 85
            // here and 28 in each of nine pixels after the column pass.
            pass[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sum / span;
        }
    glyph.coverage.assign(grown.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                sum += pass[std::size_t(k) * std::size_t(w) + std::size_t(x)];
            glyph.coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)] = uint8_t(sum / span);
        }
    glyph.width = w;
    glyph.height = h;
    // The bitmap grew by the radius on every side, so its corner moves left and up; top counts
    // upwards, hence the plus.
    glyph.left -= radius;
    glyph.top += radius;
}
}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.face);
    h = h * 31 + std::size_t(k.codepoint);
    h = h * 31 + k.pixelSize;
    // blur is at most 32 after clamping, so outline * 64 + blur differs for every pair: outline 2
    // with blur 3 gives 131.
    return h * 31 + std::size_t(k.outline) * 64 + k.blur;
}

const AtlasGlyph& GlyphAtlas::glyph(const FontFace& face, char32_t codepoint, int pixelSize, int outline, int blur) {
    // Clamping comes before the key, so sizes 256 and 300 share one entry and the casts to the
    // key's narrow fields lose nothing.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxEffect);
    blur = std::clamp(blur, 0, kMaxEffect);
    Key key{&face, codepoint, uint16_t(pixelSize), uint8_t(outline), uint8_t(blur)};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    GlyphBitmap bitmap;
    AtlasGlyph placed;
    if (face.rasterize(codepoint, pixelSize, outline, bitmap)) {
        blurBitmap(bitmap, blur);
        placed = place(bitmap.width, bitmap.height, bitmap.coverage);
        placed.left = bitmap.left;
        placed.top = bitmap.top;
    }
    // A failed rasterization is stored too, as an empty glyph, so it is not tried again. The
    // reference survives later insertions, but not clear().
    return glyphs_.emplace(key, placed).first->second;
}

AtlasGlyph GlyphAtlas::place(int width, int height, const std::vector<uint8_t>& coverage) {
    AtlasGlyph placed;
    if (width <= 0 || height <= 0 || width + kGap > kPageSize || height + kGap > kPageSize) return placed;
    if (pages_.empty()) pages_.emplace_back();
    Page* page = &pages_.back();
    if (page->rowX + width + kGap > kPageSize) {
        page->rowY += page->rowHeight;
        page->rowX = 0;
        page->rowHeight = 0;
    }
    // Also true without a row change, when a taller glyph no longer fits below rowY. Earlier pages
    // get no more glyphs.
    if (page->rowY + height + kGap > kPageSize) {
        pages_.emplace_back();
        page = &pages_.back();
    }
    if (page->rgba.empty()) page->rgba.assign(std::size_t(kPageSize) * kPageSize * 4, 0);
    placed.page = int(pages_.size()) - 1;
    placed.x = page->rowX + kGap;
    placed.y = page->rowY + kGap;
    placed.width = width;
    placed.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t c = coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            std::size_t at = (std::size_t(placed.y + y) * kPageSize + std::size_t(placed.x + x)) * 4;
            page->rgba[at] = page->rgba[at + 1] = page->rgba[at + 2] = page->rgba[at + 3] = c;
        }
    page->rowX += width + kGap;
    page->rowHeight = std::max(page->rowHeight, height + kGap);
    page->dirtyFrom = std::min(page->dirtyFrom, placed.y);
    page->dirtyTo = std::max(page->dirtyTo, placed.y + height);
    return placed;
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    pages_.clear();
}

}  // namespace loom
