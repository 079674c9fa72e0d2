#pragma once

#include <vector>

#include "engine/core/Types.h"
#include "engine/nodes/DrawNode.h"

namespace loom {

// One corner of a triangle of a tessellated shape, in the draw node's points, straight colour.
struct ShapeVertex {
    Vec2 position;
    RgbaF color;
};

// Turns the shapes of a draw node into triangles (three vertices each): a polygon's fill as a fan
// from its first corner (the game's polygons are convex) and its border as a band centred on the
// edges; a segment as a band with round ends; a line as a band of the line width. Pure geometry,
// so the renderer only transforms and colours what it gets.
class ShapeTessellator {
public:
    static void append(const DrawShape& shape, float lineWidth, std::vector<ShapeVertex>& triangles);

private:
    static void band(const Vec2& from, const Vec2& to, float halfWidth, const RgbaF& color,
                     std::vector<ShapeVertex>& triangles);
    static void cap(const Vec2& centre, const Vec2& outward, float radius, const RgbaF& color,
                    std::vector<ShapeVertex>& triangles);
};

}  // namespace loom
