/*
 * Draws smooth-edged shapes, glyphs and text onto a target Bitmap. Most shapes are described by a
 * signed distance, negative inside, which is measured at each pixel centre and turned into
 * coverage for blendPixel. Polygons count sample points instead, and glyphs bring coverage from
 * the font. Since shapes blend over what is there, later calls lie on top of earlier ones.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gkt {

namespace {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Signed distance from a point to a rounded box (negative inside).
float roundedBoxDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    // The radius is held to half the shorter side, so 20 on a 40 by 10 box becomes 5 and gives
    // round ends.
    r = std::min(r, std::min(w, h) / 2);
    // Taking absolute offsets from the centre folds the four corners into one. The values tell how
    // far the point lies beyond the box shrunk by the radius on each side.
    const float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term measures around corners and the second is the depth when inside. At the
    // centre of a 20 by 10 box with radius 2 this gives 0 - 3 - 2 = -5, the distance to the
    // nearest edge.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    // The nearest point is the projection held between both ends, which is what gives lines their
    // round caps. A segment without length counts as a point, avoiding a division by zero.
    const float t = lengthSquared > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / lengthSquared) : 0;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// At 0 this gives a and at 1 gives b, alpha included; t must stay within that range for the
// channels to fit a byte.
Rgba mix(Rgba a, Rgba b, float t) {
    auto channel = [t](uint8_t from, uint8_t to) { return static_cast<uint8_t>(from + (to - from) * t + 0.5f); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace

// The box only limits which pixels are tested and must enclose the shape, or its edges are cut
// off. It is widened by a pixel for the soft rim and then clipped to the target.
template <class Distance>
void Painter::fill(float x0, float y0, float x1, float y1, Rgba colour, Distance distance) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int right = std::min(target_.width() - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int bottom = std::min(target_.height() - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // The edge fades over one pixel: a distance of -0.5 or less covers fully, 0 covers
            // half, and 0.5 or more not at all.
            const float coverage = clamp01(0.5f - distance(x + 0.5f, y + 0.5f));
            if (coverage > 0) target_.blendPixel(x, y, colour, coverage);
        }
}

// Has its own loop instead of using fill, because the colour changes from row to row.
void Painter::roundedBox(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
    const int left = std::max(0, static_cast<int>(std::floor(x)) - 1);
    const int right = std::min(target_.width() - 1, static_cast<int>(std::ceil(x + w)) + 1);
    const int first = std::max(0, static_cast<int>(std::floor(y)) - 1);
    const int last = std::min(target_.height() - 1, static_cast<int>(std::ceil(y + h)) + 1);
    for (int py = first; py <= last; ++py) {
        // The blend is taken at the row's centre, so a box 10 high starts at 0.05 and ends at
        // 0.95. A height of zero skips the division.
        const Rgba colour = mix(top, bottom, h > 0 ? clamp01((py + 0.5f - y) / h) : 0);
        for (int px = left; px <= right; ++px) {
            const float coverage = clamp01(0.5f - roundedBoxDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius));
            if (coverage > 0) target_.blendPixel(px, py, colour, coverage);
        }
    }
}

void Painter::roundedBorder(float x, float y, float w, float h, float radius, float width, Rgba colour) {
    fill(x, y, x + w, y + h, colour, [=](float px, float py) {
        const float d = roundedBoxDistance(px, py, x, y, w, h, radius);
        // The larger value is negative only between the outer edge and one width further in. For
        // width 4, a depth of 2 gives -2, inside the band, and a depth of 6 gives 2, outside it.
        return std::max(d, -d - width);
    });
}

void Painter::disc(float cx, float cy, float radius, Rgba colour) {
    fill(cx - radius, cy - radius, cx + radius, cy + radius, colour,
         [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; });
}

// The radius is that of the outer edge, and the band reaches inwards from there as in
// roundedBorder.
void Painter::ring(float cx, float cy, float radius, float width, Rgba colour) {
    fill(cx - radius, cy - radius, cx + radius, cy + radius, colour, [=](float px, float py) {
        const float d = std::hypot(px - cx, py - cy) - radius;
        return std::max(d, -d - width);
    });
}

// The round caps reach half the width past each end point, so the bounds grow by that much too.
void Painter::line(float x0, float y0, float x1, float y1, float width, Rgba colour) {
    const float r = width / 2;
    fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, colour,
         [=](float px, float py) { return segmentDistance(px, py, x0, y0, x1, y1) - r; });
}

void Painter::polygon(const std::vector<std::pair<float, float>>& corners, Rgba colour) {
    if (corners.size() < 3) return;
    float x0 = corners[0].first, x1 = x0, y0 = corners[0].second, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.first);
        x1 = std::max(x1, c.first);
        y0 = std::min(y0, c.second);
        y1 = std::max(y1, c.second);
    }
    auto inside = [&corners](float px, float py) {
        bool in = false;
        // Starting j at the last corner includes the closing edge, so the first corner need not be
        // repeated.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto& a = corners[i];
            const auto& b = corners[j];
            // Each edge crossed to the right of the point flips the state, so overlapping parts
            // can cancel out. Comparing the two ends this way counts a shared corner once and
            // skips level edges, whose height would make the divisor zero.
            if ((a.second > py) != (b.second > py) &&
                px < (b.first - a.first) * (py - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    };
    // Each pixel is tested at 16 points, so 8 hits give a coverage of 0.5.
    const int samples = 4;
    for (int y = std::max(0, static_cast<int>(y0)); y <= std::min(target_.height() - 1, static_cast<int>(y1)); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x <= std::min(target_.width() - 1, static_cast<int>(x1)); ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    hits += inside(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
            if (hits) target_.blendPixel(x, y, colour, static_cast<float>(hits) / (samples * samples));
        }
}

void Painter::glyph(const FontRenderer& font, uint32_t codepoint, float cx, float cy, float size, Rgba fill,
                    Rgba outlineColour, int outline) {
    // The largest pixel size whose ink fits the box.
    Coverage ink;
    // Starts above the box size because the ink can be smaller than the em. If no size fits, the
    // ink from the last try, at 4 pixels, is still drawn.
    for (int px = static_cast<int>(size * 1.4f); px >= 4; --px) {
        ink = font.glyph(codepoint, px);
        if (!ink.empty() && ink.width <= size && ink.height <= size) break;
    }
    if (ink.empty()) return;
    const float left = cx - ink.width / 2.0f, top = cy - ink.height / 2.0f;
    if (outline > 0 && outlineColour.a > 0) {
        // The ink grown by the outline width, under the ink.
        for (int y = -outline; y < ink.height + outline; ++y)
            for (int x = -outline; x < ink.width + outline; ++x) {
                // Takes the strongest ink within the outline radius, so the rim keeps the glyph's
                // soft edge.
                float grown = 0;
                for (int dy = -outline; dy <= outline; ++dy)
                    for (int dx = -outline; dx <= outline; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= ink.width || sy >= ink.height) continue;
                        // Keeps the reach round instead of square: with an outline of 2, an offset
                        // of (1, 1) counts but (2, 1) does not, as 5 exceeds 4.
                        if (dx * dx + dy * dy > outline * outline) continue;
                        grown = std::max(grown, ink.at(sx, sy));
                    }
                if (grown > 0)
                    target_.blendPixel(static_cast<int>(left) + x, static_cast<int>(top) + y, outlineColour, grown);
            }
    }
    // Uses the same truncated corner as the outline, so the two stay aligned.
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y) > 0)
                target_.blendPixel(static_cast<int>(left) + x, static_cast<int>(top) + y, fill, ink.at(x, y));
}

void Painter::text(const FontRenderer& font, const std::string& utf8, int x, int y, int w, int h, Rgba colour,
                   int maxPixelSize) {
    font.drawCentred(target_, utf8, x, y, w, h, colour, maxPixelSize);
}

// Names must match exactly, in lower case. An unknown one returns false and leaves the output
// untouched.
bool colourByName(const std::string& name, Rgba* out) {
    static const std::map<std::string, Rgba> colours = {
        {"blue", {66, 133, 224, 255}},   {"red", {222, 72, 64, 255}},     {"green", {84, 178, 74, 255}},
        {"gray", {150, 152, 158, 255}},  {"grey", {150, 152, 158, 255}},  {"mint", {92, 204, 178, 255}},
        {"purple", {150, 98, 206, 255}}, {"orange", {240, 150, 50, 255}}, {"yellow", {250, 210, 60, 255}},
        {"pink", {236, 120, 170, 255}},  {"brown", {130, 86, 50, 255}},   {"cream", {250, 240, 214, 255}},
        {"gold", {244, 190, 40, 255}},   {"silver", {196, 200, 208, 255}}, {"bronze", {196, 124, 64, 255}},
        {"white", {255, 255, 255, 255}}, {"black", {40, 36, 40, 255}},    {"teal", {40, 150, 160, 255}},
        {"sky", {150, 200, 240, 255}},   {"navy", {44, 60, 110, 255}},    {"wood", {196, 150, 100, 255}},
    };
    auto found = colours.find(name);
    if (found == colours.end()) return false;
    *out = found->second;
    return true;
}

// A factor of 0 gives black, 1 the same colour and 2 white; 200 at 1.2 becomes 211. The limits
// apply before the rounding half is added, so 255 cannot wrap round to 0.
Rgba shade(Rgba c, float factor) {
    auto channel = [factor](uint8_t v) {
        const float out = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
        return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, out)) + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// Replaces the alpha outright; the old value does not scale the new one.
Rgba withAlpha(Rgba c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace gkt
