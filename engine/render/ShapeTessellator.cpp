/*
 * Breaks draw shapes into coloured triangles. append picks the pieces by the kind of shape, and
 * band and cap compute the corners and add them to the caller's vector, which is never cleared
 * here. Pieces keep the order they are added in, so a polygon's fill comes before its border.
 */
#include "engine/render/ShapeTessellator.h"

#include <cmath>

namespace loom {

namespace {
// With 8 slices over half a turn, each covers 22.5 degrees.
constexpr int kCapSegments = 8;

void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const RgbaF& color, std::vector<ShapeVertex>& out) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}
}  // namespace

void ShapeTessellator::band(const Vec2& from, const Vec2& to, float halfWidth, const RgbaF& color,
                            std::vector<ShapeVertex>& triangles) {
    Vec2 along = to - from;
    float length = along.length();
    if (length <= 0 || halfWidth <= 0) return;
    // Perpendicular to the band and halfWidth long: from (0,0) to (10,0) with halfWidth 2 it is
    // (0,10) * 0.2 = (0,2). The length check above keeps this from dividing by zero.
    Vec2 normal = Vec2(-along.y, along.x) * (halfWidth / length);
    triangle(from + normal, from - normal, to - normal, color, triangles);
    triangle(from + normal, to - normal, to + normal, color, triangles);
}

// Half a disc at the end of a band, bulging along `outward`, so caps and band never overlap.
void ShapeTessellator::cap(const Vec2& centre, const Vec2& outward, float radius, const RgbaF& color,
                           std::vector<ShapeVertex>& triangles) {
    if (radius <= 0) return;
    // Only the direction of outward counts, not its length. For (1,0) the arc runs from -90 to 90
    // degrees.
    float start = std::atan2(outward.y, outward.x) - float(M_PI) / 2;
    for (int i = 0; i < kCapSegments; ++i) {
        float a0 = start + float(M_PI) * float(i) / kCapSegments;
        float a1 = start + float(M_PI) * float(i + 1) / kCapSegments;
        triangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                 centre + Vec2(std::cos(a1), std::sin(a1)) * radius, color, triangles);
    }
}

void ShapeTessellator::append(const DrawShape& shape, float lineWidth, std::vector<ShapeVertex>& triangles) {
    const std::vector<Vec2>& p = shape.points;
    switch (shape.kind) {
        case DrawShape::Kind::Polygon:
            if (p.size() < 3) return;
            if (shape.fill.a > 0)
                for (std::size_t i = 1; i + 1 < p.size(); ++i) triangle(p[0], p[i], p[i + 1], shape.fill, triangles);
            // The remainder joins the last corner to the first, closing the outline.
            if (shape.borderWidth > 0 && shape.borderColor.a > 0)
                for (std::size_t i = 0; i < p.size(); ++i)
                    band(p[i], p[(i + 1) % p.size()], shape.borderWidth / 2, shape.borderColor, triangles);
            return;
        case DrawShape::Kind::Segment:
            if (p.size() < 2) return;
        {
            // A segment from a point to itself is a dot.
            Vec2 along = p[1] == p[0] ? Vec2(1, 0) : p[1] - p[0];
            // For a dot the band has no length and adds nothing; the two caps, facing opposite
            // ways, make the whole disc.
            band(p[0], p[1], shape.radius, shape.fill, triangles);
            cap(p[0], -along, shape.radius, shape.fill, triangles);
            cap(p[1], along, shape.radius, shape.fill, triangles);
        }
            return;
        case DrawShape::Kind::Line:
            if (p.size() < 2) return;
            band(p[0], p[1], lineWidth / 2, shape.fill, triangles);
            return;
    }
}

}  // namespace loom
