#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace loom {

// One TrueType/OpenType font file opened with FreeType, answering glyph advances and line height
// in font units. Kept open and shared by the font metrics service for the life of the process.
class FontFace {
public:
    // Null when FreeType cannot open the file as a scalable font.
    static std::unique_ptr<FontFace> open(const std::string& fullPath);
    ~FontFace();

    int unitsPerEm() const { return unitsPerEm_; }
    // Baseline-to-baseline distance in font units.
    int lineHeightUnits() const { return lineHeightUnits_; }
    // Horizontal advance of a character in font units (the font's missing-glyph box for
    // characters it lacks).
    int advanceUnits(char32_t codepoint) const;

private:
    FontFace() = default;
    void* face_ = nullptr;  // FT_Face, kept out of the header
    int unitsPerEm_ = 0;
    int lineHeightUnits_ = 0;
    mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace loom
