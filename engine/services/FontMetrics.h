#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace loom {

class FontFace;

// Advances and line height of one font at one size, in points. With no face it uses the fallback
// metric (see FontMetrics).
struct GlyphMetrics {
    const FontFace* face = nullptr;
    float size = 0;

    float advance(char32_t codepoint) const;
    float lineHeight() const;
    bool isFallback() const { return face == nullptr; }
};

// Measures text for labels. A font file that exists and FreeType can open is measured with its
// real glyph advances (no kerning) and its line height (the font's ascender-to-next-baseline
// distance) scaled to the size. A font file that is missing or unreadable falls back to a fixed
// metric, so layouts never depend on which fonts are installed:
//   every character (a UTF-8 code point, not a byte) is 0.6 x size wide, a line is 1.2 x size high.
// Control characters (below U+0020) are zero wide in both. Faces are opened once per file name and
// kept; a file found missing is not looked for again until `purge`.
class FontMetrics {
public:
    static constexpr float kFallbackAdvance = 0.6f;
    static constexpr float kFallbackLineHeight = 1.2f;

    static FontMetrics* getInstance();

    GlyphMetrics metricsFor(const std::string& fontFile, float size);
    // True when the file opened as a font (so its real metrics are used).
    bool hasFace(const std::string& fontFile);
    // Forgets every face and every missing file (tests, or after the asset search paths change).
    void purge();
    // Counts the purges, so whoever keeps something per face (the renderer's glyphs) lets it go.
    unsigned generation() const { return generation_; }

private:
    FontMetrics();
    ~FontMetrics();
    const FontFace* faceFor(const std::string& fontFile);

    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces_;  // null: missing or unreadable
    unsigned generation_ = 0;
};

}  // namespace loom
