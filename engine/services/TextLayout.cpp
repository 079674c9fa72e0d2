/*
 * Turns UTF-8 text into measured lines. `layout` decodes the text glyph by glyph, collects a
 * paragraph up to each newline and hands it to a `LineBreaker`, which wraps it and appends the
 * lines to the shared result. The breaker keeps its unfinished line as a range of glyph indices
 * that grows word by word, and copies text only when a line is emitted. Glyphs carry byte offsets
 * into the whole text, so a line is cut from the original bytes, invalid ones included.
 */
#include "engine/services/TextLayout.h"

#include <algorithm>

namespace loom {

namespace {
struct Glyph {
    char32_t cp;
    std::size_t byteStart;
    std::size_t byteLength;
    float advance;
};

// Decodes one sequence at `at`; returns its length in bytes (1 for an invalid byte).
std::size_t decodeOne(const std::string& s, std::size_t at, char32_t& out) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        out = 0xFFFD;
        return 1;
    }
    // Checked before any following byte is read: a sequence cut off by the end of the text gives
    // U+FFFD for its lead byte, and decoding resumes at the next byte.
    if (at + length > s.size()) {
        out = 0xFFFD;
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            out = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode and surrogates. The bytes C1 81 would
    // give 0x41, below the two-byte minimum 0x80, so C1 counts as invalid.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out = 0xFFFD;
        return 1;
    }
    out = cp;
    return length;
}

bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000;
}

// Scripts written without spaces between words may wrap between any two characters.
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The pending line is the glyph range from `start_` up to, but not including, `end_`. With a
// maximum of 5 and advances of 1, "ab cde" first holds "ab "; adding "cde" would make 6, so "ab"
// is emitted and "cde" starts the next line.
class LineBreaker {
public:
    LineBreaker(const std::string& text, float maxWidth, TextLayoutResult& out)
        : text_(text), maxWidth_(maxWidth), out_(out) {}

    void paragraph(const std::vector<Glyph>& glyphs) {
        glyphs_ = &glyphs;
        start_ = 0;
        end_ = 0;
        // Without a maximum width the paragraph is one line. An empty paragraph emits a line on
        // either path, which keeps blank lines.
        if (maxWidth_ <= 0) {
            emit(0, glyphs.size());
            return;
        }
        std::size_t i = 0;
        while (i < glyphs.size()) {
            std::size_t wordEnd = nextWordEnd(i);
            placeWord(i, wordEnd);
            i = wordEnd;
        }
        emit(start_, end_);
    }

private:
    // Absorbs rounding in the summed float advances, so a word that fits exactly is not wrapped.
    static constexpr float kSlack = 1e-3f;

    std::size_t nextWordEnd(std::size_t i) const {
        const auto& g = *glyphs_;
        if (isSpace(g[i].cp) || breaksAnywhere(g[i].cp)) return i + 1;
        std::size_t j = i + 1;
        while (j < g.size() && !isSpace(g[j].cp) && !breaksAnywhere(g[j].cp)) ++j;
        return j;
    }

    float width(std::size_t from, std::size_t to) const {
        float w = 0;
        for (std::size_t k = from; k < to; ++k) w += (*glyphs_)[k].advance;
        return w;
    }

    bool lineHasWord() const {
        for (std::size_t k = start_; k < end_; ++k)
            if (!isSpace((*glyphs_)[k].cp)) return true;
        return false;
    }

    void placeWord(std::size_t from, std::size_t to) {
        const auto& g = *glyphs_;
        // Spaces never wrap a line by themselves; the ones left at a wrap are trimmed.
        if (isSpace(g[from].cp)) {
            end_ = to;
            return;
        }
        if (width(start_, end_) + width(from, to) <= maxWidth_ + kSlack) {
            end_ = to;
            return;
        }
        // A pending line of nothing but spaces is not emitted, so no blank line appears before a
        // long word.
        if (lineHasWord()) {
            emit(start_, end_);
            start_ = end_ = from;
            if (width(from, to) <= maxWidth_ + kSlack) {
                end_ = to;
                return;
            }
        } else {
            start_ = from;  // drop leading spaces before a word that must be cut
            end_ = from;
        }
        cutWord(from, to);
    }

    // Fills lines with as many characters as fit, at least one per line.
    void cutWord(std::size_t from, std::size_t to) {
        out_.brokeWord = true;
        std::size_t k = from;
        while (k < to) {
            float w = width(start_, end_);
            // The `end_ > start_` test lets an empty line take a glyph of any width, so the loop
            // always advances. A seven-letter word with room for three gives two full lines and
            // leaves the last letter pending for the next word.
            if (end_ > start_ && w + (*glyphs_)[k].advance > maxWidth_ + kSlack) {
                emit(start_, end_);
                start_ = end_ = k;
                continue;
            }
            end_ = ++k;
        }
    }

    void emit(std::size_t from, std::size_t to) {
        const auto& g = *glyphs_;
        std::size_t last = to;
        if (wrappedAt(to)) {
            while (last > from && isSpace(g[last - 1].cp)) --last;
        }
        TextLine line;
        if (last > from) {
            std::size_t byteFrom = g[from].byteStart;
            std::size_t byteTo = g[last - 1].byteStart + g[last - 1].byteLength;
            line.text = text_.substr(byteFrom, byteTo - byteFrom);
        }
        line.width = width(from, last);
        out_.width = std::max(out_.width, line.width);
        out_.lines.push_back(std::move(line));
    }

    // Trailing spaces go only where the line was wrapped, not at the end of a paragraph.
    bool wrappedAt(std::size_t to) const { return maxWidth_ > 0 && to < glyphs_->size(); }

    const std::string& text_;
    float maxWidth_;
    TextLayoutResult& out_;
    const std::vector<Glyph>* glyphs_ = nullptr;
    std::size_t start_ = 0, end_ = 0;
};
}  // namespace

std::vector<char32_t> TextLayout::decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        at += decodeOne(text, at, cp);
        out.push_back(cp);
    }
    return out;
}

TextLayoutResult TextLayout::layout(const std::string& text, const GlyphMetrics& metrics,
                                    float maxLineWidth) {
    TextLayoutResult result;
    // Set before the early return, so an empty text still reports the line height.
    result.lineHeight = metrics.lineHeight();
    if (text.empty()) return result;
    LineBreaker breaker(text, maxLineWidth, result);
    std::vector<Glyph> paragraph;
    // Runs one step past the last byte so the final paragraph is emitted too; a text ending in a
    // newline therefore gets an empty last line.
    for (std::size_t at = 0; at <= text.size();) {
        if (at == text.size() || text[at] == '\n') {
            breaker.paragraph(paragraph);
            paragraph.clear();
            ++at;
            continue;
        }
        char32_t cp = 0;
        std::size_t length = decodeOne(text, at, cp);
        paragraph.push_back({cp, at, length, metrics.advance(cp)});
        at += length;
    }
    result.height = float(result.lines.size()) * result.lineHeight;
    return result;
}

}  // namespace loom
