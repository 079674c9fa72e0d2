#pragma once

#include <vector>

#include "engine/core/Node.h"

namespace loom {

// One shape of a draw node, in the node's own points.
struct DrawShape {
    enum class Kind { Polygon, Segment, Line };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners, or the two ends of a segment or line
    RgbaF fill;                // polygon fill, or the colour of a segment or line
    float borderWidth = 0;     // polygon border
    RgbaF borderColor;
    float radius = 0;  // segment half-thickness; a line uses the node's line width
};

// Vector shapes: the board's clue separators, stroke and item outlines, the dimming of the cells
// and the small pictures of cleared stages. Headless it keeps the shapes as data.
class DrawNode : public Node {
public:
    static DrawNode* create(float lineWidth = 2);
    bool init(float lineWidth);
    const char* typeName() const override { return "DrawNode"; }
    std::string describeExtra() const override;

    // Fewer than three points draw nothing. A transparent fill with a border outlines the shape.
    void drawPolygon(const std::vector<Vec2>& points, const RgbaF& fill, float borderWidth,
                     const RgbaF& borderColor);
    // A thick line with round ends, `radius` on each side of it.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color);
    // A line of the node's line width.
    void drawLine(const Vec2& from, const Vec2& to, const RgbaF& color);
    void clear() { shapes_.clear(); }

    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 0; }
    float getLineWidth() const { return lineWidth_; }
    const std::vector<DrawShape>& getShapes() const { return shapes_; }

    void draw(Renderer* renderer, const Affine& transform) override;

private:
    float lineWidth_ = 2;
    std::vector<DrawShape> shapes_;
};

}  // namespace loom
