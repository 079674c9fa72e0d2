#pragma once

#include "engine/nodes/Layer.h"

namespace loom {

// A rectangle of one colour, screen-sized unless given a size: the dim behind popups and the shade
// of the tutorials. Its alpha is the node's opacity, so fades work on it as on any node.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Rgba8& color);
    static ColorLayer* create(const Rgba8& color, float width, float height);
    bool init(const Rgba8& color, float width, float height);
    const char* typeName() const override { return "ColorLayer"; }
    std::string describeExtra() const override;

    // Colour and opacity together.
    void setRgba(const Rgba8& color);
    Rgba8 getRgba() const { return Rgba8(getColor(), getOpacity()); }
    void changeWidth(float width) { setContentSize(Size2(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size2(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size2(width, height)); }

    void draw(Renderer* renderer, const Affine& transform) override;
};

}  // namespace loom
