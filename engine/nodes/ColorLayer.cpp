/*
 * Stores a colour and a size on the node and leaves the painting to the renderer, which receives
 * the layer itself.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"

namespace loom {

ColorLayer* ColorLayer::create(const Rgba8& color) {
    // The window size is taken once, at creation.
    Size2 win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Rgba8& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(const Rgba8& color, float width, float height) {
    if (!Layer::init()) return false;
    setRgba(color);
    setContentSize(Size2(width, height));
    return true;
}

// Alpha goes into the node's opacity, so (0,0,0,150) becomes black at opacity 150, and getRgba()
// joins the two again.
void ColorLayer::setRgba(const Rgba8& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawColorLayer(this, transform);
}

std::string ColorLayer::describeExtra() const {
    return describe::color("color", getRgba());
}

}  // namespace loom
