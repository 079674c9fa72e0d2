#include "engine/services/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace loom {

namespace {
// One library for the process; FreeType is used from the main thread only.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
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
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<FontFace> result(new FontFace());
    result->face_ = face;
    result->unitsPerEm_ = face->units_per_EM;
    int height = face->height;
    if (height <= 0) height = face->ascender - face->descender;
    if (height <= 0) height = face->units_per_EM;
    result->lineHeightUnits_ = height;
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
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    int units = int(advance);
    advances_.emplace(codepoint, units);
    return units;
}

}  // namespace loom
