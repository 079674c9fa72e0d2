/*
 * Opens scalable fonts with FreeType, answers measurements in font units and draws single glyphs
 * as coverage bitmaps. open is the only way to get an object, so a face that exists has a nonzero
 * units-per-em. Advances are independent of size and cached, while rasterize sets the pixel size
 * on the shared face each time it draws.
 */
#include "engine/services/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstring>

namespace loom {

namespace {
// One library for the process; FreeType is used from the main thread only.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        // A failed start is remembered as null, and open then returns null for the rest of the
        // process.
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}
}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& fullPath) {
    FT_Library lib = library();
    if (!lib || fullPath.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fullPath.c_str(), 0, &face) != 0 || !face) return nullptr;
    // Bitmap-only fonts have no outlines to scale, and units_per_EM is a divisor for whoever
    // converts font units to a size.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<FontFace> result(new FontFace());
    result->face_ = face;
    result->unitsPerEm_ = face->units_per_EM;
    int height = face->height;
    // FreeType's descender is normally negative, so ascender 800 and descender -200 give 1000. The
    // em size is the last resort.
    if (height <= 0) height = face->ascender - face->descender;
    if (height <= 0) height = face->units_per_EM;
    result->lineHeightUnits_ = height;
    // Fonts that name no ascender put the baseline at four fifths of the line.
    result->ascenderUnits_ = face->ascender > 0 ? face->ascender : height * 4 / 5;
    return result;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

int FontFace::advanceUnits(char32_t codepoint) const {
    auto it = advances_.find(codepoint);
    if (it != advances_.end()) return it->second;
    auto face = static_cast<FT_Face>(face_);
    FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(codepoint));
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives font units whatever size rasterize last set, so one cached value
    // serves all sizes. A failed query is cached as 0.
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    int units = int(advance);
    advances_.emplace(codepoint, units);
    return units;
}

}  // namespace loom

namespace loom {

namespace {
void copyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = left;
    out.top = top;
    out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        // FreeType may pad its rows, so pitch can exceed width; copying row by row leaves coverage
        // tightly packed, width bytes to a row.
        const unsigned char* from = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        std::memcpy(out.coverage.data() + std::size_t(row) * std::size_t(out.width), from, std::size_t(out.width));
    }
}
}  // namespace

bool FontFace::rasterize(char32_t codepoint, int pixelSize, int outlinePixels, GlyphBitmap& out) const {
    // Cleared first, so each return of false leaves an empty bitmap.
    out = GlyphBitmap();
    auto face = static_cast<FT_Face>(face_);
    if (!face || pixelSize < 1) return false;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return false;
    FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(codepoint));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    // Only outline glyphs can be stroked; others are drawn plain even when an outline was asked
    // for.
    if (outlinePixels <= 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
        copyBitmap(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top, out);
        return true;
    }
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library(), &stroker) != 0) return false;
    // The radius is in 1/64 pixel, so an outline of 2 pixels becomes 128.
    FT_Stroker_Set(stroker, FT_Fixed(outlinePixels) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph stroked = nullptr;
    // FT_Get_Glyph copies the glyph out of the face's slot. The next two steps replace that copy
    // and free the old one on success, so stroked names the one glyph left to release below.
    bool drawn = FT_Get_Glyph(face->glyph, &stroked) == 0 &&
                 FT_Glyph_StrokeBorder(&stroked, stroker, false, true) == 0 &&
                 FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    if (drawn) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(stroked);
        copyBitmap(bitmap->bitmap, bitmap->left, bitmap->top, out);
    }
    if (stroked) FT_Done_Glyph(stroked);
    FT_Stroker_Done(stroker);
    return drawn;
}

}  // namespace loom
