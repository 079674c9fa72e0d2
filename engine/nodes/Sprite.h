#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/services/SpriteFrame.h"
#include "engine/services/Texture.h"

namespace loom {

// A picture on screen: a texture, or a rectangle of one (a frame of a sheet, measured from the
// texture's top-left corner), optionally mirrored, with a blend function. Its content size is the
// rectangle's size; `setContentSize` overrides that until the next texture or rectangle change.
// Its anchor is the centre. Every picture of the game is one, nine-slices included.
class Sprite : public Node {
public:
    // A sprite without a texture (filled in later with setTexture).
    static Sprite* create();
    // The picture of an asset file through the texture cache; null when it is missing or
    // undecodable.
    static Sprite* create(const std::string& path);
    static Sprite* create(const std::string& path, const Rect& rect);
    // Null without a texture.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite frame cache; null when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect);
    const char* typeName() const override { return "Sprite"; }
    std::string describeExtra() const override;

    // Shows the whole texture.
    void setTexture(Texture* texture);
    // Shows the whole picture of an asset file; false (nothing changes) when it cannot be loaded.
    bool setTexture(const std::string& path);
    Texture* getTexture() const { return texture_.get(); }
    // The cache key of the texture (its path or URL), "" without one.
    std::string getTexturePath() const;

    // The part of the texture shown, in pixels from its top-left corner.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void setBlendFunc(BlendFactor src, BlendFactor dst) { blend_ = BlendFunc{src, dst}; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const Affine& transform) override;

protected:
    // Called after the texture or its rectangle changed; a plain sprite takes the rectangle's size.
    virtual void onTextureRectChanged();
    std::string describeSprite() const;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace loom
