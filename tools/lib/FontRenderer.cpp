/*
 * Loads one font face through FreeType and turns its characters into coverage grids or text on a
 * Bitmap. The face is held as an untyped pointer, so the header needs no FreeType types, and
 * asFace restores the type. Glyph and text calls set the pixel size on that shared face and load
 * into its single glyph slot, so even the const methods change state and one renderer must not be
 * used by two threads at once.
 */
#include "FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

namespace gkt {

struct FontRenderer::Library {
    FT_Library handle = nullptr;
};

namespace {
FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

// The lead byte tells how many bytes follow, each adding six bits. For C3 A9 the lead leaves 3,
// and 3 shifted by six plus 0x29 gives 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask strips the length marker: 0x1F for one following byte, 0x0F for two, 0x07 for
        // three.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut off by the end of the text stops decoding; the characters before it are
        // kept.
        if (extra > 0 && i + extra >= text.size()) break;
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (text[i + k] & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

// A failure at either step leaves face_ null, which ok() reports; the constructor does not throw
// for it.
FontRenderer::FontRenderer(const std::string& fontPath) : library_(new Library) {
    if (FT_Init_FreeType(&library_->handle) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library_->handle, fontPath.c_str(), 0, &face) == 0) face_ = face;
}

FontRenderer::~FontRenderer() {
    // The face goes first, because closing the library also frees the faces that belong to it.
    if (face_) FT_Done_Face(asFace(face_));
    if (library_->handle) FT_Done_FreeType(library_->handle);
}

bool FontRenderer::hasGlyph(uint32_t codepoint) const {
    return face_ && FT_Get_Char_Index(asFace(face_), codepoint) != 0;
}

// The result is empty when the font lacks the character, when loading fails, or when the glyph has
// no ink.
Coverage FontRenderer::glyph(uint32_t codepoint, int pixelSize) const {
    Coverage result;
    if (!hasGlyph(codepoint)) return result;
    FT_Face face = asFace(face_);
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return result;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            if (bitmap.buffer[y * bitmap.pitch + x] > 0) {
                left = std::min<int>(left, x);
                right = std::max<int>(right, x);
                top = std::min<int>(top, y);
                bottom = std::max<int>(bottom, y);
            }
    // No pixel had ink, as for a space, so there is no box to crop to.
    if (right < 0) return result;
    result.width = right - left + 1;
    result.height = bottom - top + 1;
    result.values.resize(static_cast<size_t>(result.width) * result.height);
    // Source rows are stepped by pitch, not width, since FreeType may pad them; the result is
    // packed without gaps.
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
            result.values[static_cast<size_t>(y) * result.width + x] =
                bitmap.buffer[(top + y) * bitmap.pitch + left + x] / 255.0f;
    return result;
}

// Needs a loaded face, and leaves it set to pixelSize.
int FontRenderer::measure(const std::vector<uint32_t>& text, int pixelSize, int* ascent, int* descent) const {
    FT_Face face = asFace(face_);
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    int width = 0;
    *ascent = 0;
    *descent = 0;
    for (uint32_t code : text) {
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) continue;
        // FreeType gives these values in 64ths of a pixel, so 640 is an advance of 10. The
        // descender is negative below the baseline, hence its changed sign further down.
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    *ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    *descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    return width;
}

void FontRenderer::drawCentred(Bitmap& target, const std::string& utf8, int x, int y, int w, int h, Rgba colour,
                               int maxPixelSize) const {
    if (!face_ || w <= 0 || h <= 0) return;
    const std::vector<uint32_t> text = decodeUtf8(utf8);
    int size = maxPixelSize, ascent = 0, descent = 0, width = 0;
    // Tries each size downwards until width and height both fit. If even 4 pixels is too large,
    // nothing is drawn.
    for (; size >= 4; --size) {
        width = measure(text, size, &ascent, &descent);
        if (width <= w && ascent + descent <= h) break;
    }
    if (size < 4) return;
    // The last measure call left the face at the chosen size, so it is not set again.
    FT_Face face = asFace(face_);
    int penX = x + (w - width) / 2;
    // In a box 30 high, an ascent of 16 and a descent of 4 put the baseline at 5 + 16 = 21 below
    // the top.
    const int baseline = y + (h - (ascent + descent)) / 2 + ascent;
    for (uint32_t code : text) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        for (unsigned gy = 0; gy < slot->bitmap.rows; ++gy)
            for (unsigned gx = 0; gx < slot->bitmap.width; ++gx) {
                const float cover = slot->bitmap.buffer[gy * slot->bitmap.pitch + gx] / 255.0f;
                // bitmap_top counts upwards from the baseline while picture rows count downwards,
                // so it is subtracted.
                target.blendPixel(penX + slot->bitmap_left + gx, baseline - slot->bitmap_top + gy, colour, cover);
            }
        penX += static_cast<int>(slot->advance.x >> 6);
    }
}

}  // namespace gkt
