/*
 * Records shapes in the order they are added and hands the whole node to the renderer on each
 * draw. Shapes stay until clear(), so code that redraws a changing picture must clear first or the
 * list keeps growing.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"

namespace loom {

DrawNode* DrawNode::create(float lineWidth) {
    return createAutoreleased<DrawNode>(lineWidth);
}

bool DrawNode::init(float lineWidth) {
    if (!Node::init()) return false;
    setLineWidth(lineWidth);
    return true;
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const RgbaF& fill, float borderWidth,
                           const RgbaF& borderColor) {
    // Too few corners to enclose an area, so nothing is recorded.
    if (points.size() < 3) return;
    DrawShape shape;
    shape.kind = DrawShape::Kind::Polygon;
    shape.points = points;
    shape.fill = fill;
    // A negative border width is stored as 0.
    shape.borderWidth = borderWidth > 0 ? borderWidth : 0;
    shape.borderColor = borderColor;
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color) {
    DrawShape shape;
    shape.kind = DrawShape::Kind::Segment;
    shape.points = {from, to};
    shape.fill = color;
    // The sign is dropped, so -3 and 3 give the same thickness.
    shape.radius = std::fabs(radius);
    shapes_.push_back(std::move(shape));
}

// The shape stores no width of its own, so a later setLineWidth() also applies to lines already
// added.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const RgbaF& color) {
    DrawShape shape;
    shape.kind = DrawShape::Kind::Line;
    shape.points = {from, to};
    shape.fill = color;
    shapes_.push_back(std::move(shape));
}

void DrawNode::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawShapes(this, transform);
}

std::string DrawNode::describeExtra() const {
    return describe::number("shapes", double(shapes_.size())) + describe::number("lineWidth", lineWidth_);
}

}  // namespace loom
