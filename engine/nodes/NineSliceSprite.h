#pragma once

#include <array>

#include "engine/nodes/NineSliceLayout.h"
#include "engine/nodes/Sprite.h"

namespace loom {

// A picture that stretches to any size without stretching its borders: panels, frames, buttons
// and the soft cut-outs of the tutorial shade. The cap insets are the picture's centre rectangle
// (x, y, width, height in its pixels from the top-left). Its content size is the preferred size;
// until one is set it is the picture's size. Usable wherever a sprite is.
class NineSliceSprite : public Sprite {
public:
    // Null when the picture is missing or undecodable. Without cap insets the centre is the
    // middle third.
    static NineSliceSprite* create(const std::string& path, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);
    const char* typeName() const override { return "NineSliceSprite"; }
    std::string describeExtra() const override;

    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size2& size) { setContentSize(size); }
    const Size2& getPreferredSize() const { return getContentSize(); }
    // The size of the picture being cut.
    const Size2& getOriginalSize() const { return rect_.size; }
    void setContentSize(const Size2& size) override;
    using Node::setContentSize;

    // The nine pieces at the current size.
    std::array<NineSlicePiece, 9> getPieces() const;

    void draw(Renderer* renderer, const Affine& transform) override;

protected:
    void onTextureRectChanged() override;

private:
    Rect capInsets_;
    bool preferredSizeSet_ = false;
};

}  // namespace loom
