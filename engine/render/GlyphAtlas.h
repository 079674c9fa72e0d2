#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace loom {

class FontFace;

// Where one glyph lies in the atlas and how it sits on the pen: pixels of the page, offset of its
// top-left corner from the pen on the baseline (`top` upwards). An empty glyph (a space) has no
// pixels and is not drawn.
struct AtlasGlyph {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
    bool empty() const { return width == 0 || height == 0; }
};

// The glyphs labels have drawn, in square RGBA pages (white, premultiplied: every channel is the
// coverage), so glyphs draw with the same shader and blending as pictures, tinted by the vertex
// colour. A glyph is kept per face, character, size in pixels, outline and blur, drawn once with
// FreeType and packed in rows. A page keeps which of its rows changed until the renderer uploads
// them.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    struct Page {
        std::vector<uint8_t> rgba;
        // Rows whose pixels changed since the last upload (none when from >= to).
        int dirtyFrom = 0, dirtyTo = kPageSize;
        int rowX = 0, rowY = 0, rowHeight = 0;
        bool dirty() const { return dirtyFrom < dirtyTo; }
        void markUploaded() {
            dirtyFrom = kPageSize;
            dirtyTo = 0;
        }
    };

    // Sizes are clamped to 1..kMaxPixelSize; outline and blur to 0..kMaxEffect.
    static constexpr int kMaxPixelSize = 256;
    static constexpr int kMaxEffect = 32;

    const AtlasGlyph& glyph(const FontFace& face, char32_t codepoint, int pixelSize, int outline, int blur);
    std::vector<Page>& pages() { return pages_; }
    void clear();

private:
    struct Key {
        const FontFace* face;
        char32_t codepoint;
        uint16_t pixelSize;
        uint8_t outline, blur;
        bool operator==(const Key& o) const {
            return face == o.face && codepoint == o.codepoint && pixelSize == o.pixelSize && outline == o.outline &&
                   blur == o.blur;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    AtlasGlyph place(int width, int height, const std::vector<uint8_t>& coverage);

    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace loom
