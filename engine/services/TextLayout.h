#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/services/FontMetrics.h"

namespace loom {

struct TextLine {
    std::string text;  // the line's bytes, without the spaces where it was wrapped
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // lines x line height
    float lineHeight = 0;
    // A word wider than the line had to be cut between characters.
    bool brokeWord = false;
};

// Breaks a UTF-8 text into lines: at every "\n", and, when a maximum width is given, before the
// word that would overflow (words end at spaces; each CJK or Hangul character counts as a word of
// its own). A word wider than the whole line is cut between characters. Spaces at a wrap are
// dropped. Pure logic under the label, measured with any metrics.
class TextLayout {
public:
    // maxLineWidth <= 0: no wrapping. An empty text has no lines and measures 0 x 0.
    static TextLayoutResult layout(const std::string& text, const GlyphMetrics& metrics, float maxLineWidth);

    // Code points of a UTF-8 text; a byte that starts no valid sequence counts as one U+FFFD.
    static std::vector<char32_t> decodeUtf8(const std::string& text);
    static std::size_t countCharacters(const std::string& text) { return decodeUtf8(text).size(); }
};

}  // namespace loom
