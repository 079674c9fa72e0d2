/*
 * Converts a font's own units into label measurements at a given size, with fixed ratios where no
 * face could be opened. FontMetrics owns the faces, cached by the name asked for; the GlyphMetrics
 * it hands out only point at them and must not be used after purge.
 */
#include "engine/services/FontMetrics.h"

#include "engine/core/Director.h"

#include "engine/services/FileUtils.h"
#include "engine/services/FontFace.h"

namespace loom {

float GlyphMetrics::advance(char32_t codepoint) const {
    if (codepoint < 0x20) return 0;
    if (!face) return FontMetrics::kFallbackAdvance * size;
    // An advance of 500 in a 1000-unit em at size 20 gives 10.
    return float(face->advanceUnits(codepoint)) * size / float(face->unitsPerEm());
}

float GlyphMetrics::lineHeight() const {
    if (!face) return FontMetrics::kFallbackLineHeight * size;
    return float(face->lineHeightUnits()) * size / float(face->unitsPerEm());
}

FontMetrics* FontMetrics::getInstance() {
    static FontMetrics* instance = Director::clearedOnReset(new FontMetrics(), &FontMetrics::purge);
    return instance;
}

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

const FontFace* FontMetrics::faceFor(const std::string& fontFile) {
    auto it = faces_.find(fontFile);
    if (it != faces_.end()) return it->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    std::unique_ptr<FontFace> face = path.empty() ? nullptr : FontFace::open(path);
    const FontFace* raw = face.get();
    // A null is stored too, which is what keeps a missing file from being searched for on each
    // call.
    faces_.emplace(fontFile, std::move(face));
    return raw;
}

GlyphMetrics FontMetrics::metricsFor(const std::string& fontFile, float size) {
    GlyphMetrics metrics;
    metrics.face = faceFor(fontFile);
    // Negative sizes and NaN become 0, so measurements collapse to zero.
    metrics.size = size > 0 ? size : 0;
    return metrics;
}

bool FontMetrics::hasFace(const std::string& fontFile) {
    return faceFor(fontFile) != nullptr;
}

void FontMetrics::purge() {
    faces_.clear();
    // Lets holders of per-face data notice that the pointers they keyed it by are gone.
    ++generation_;
}

}  // namespace loom
