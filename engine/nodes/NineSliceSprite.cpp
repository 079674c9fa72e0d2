/*
 * Joins the nine-slice geometry to a sprite. The creators choose a texture and the part of it to
 * show, and the pieces are computed afresh on request from that part, the cap insets and the
 * current content size. A size set from outside takes precedence over the picture's own size.
 */
#include "engine/nodes/NineSliceSprite.h"

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"
#include "engine/services/TextureCache.h"

namespace loom {

NineSliceSprite* NineSliceSprite::create(const std::string& path, const Rect& capInsets) {
    return createWithTexture(TextureCache::getInstance()->addImage(path), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& capInsets) {
    if (!texture) return nullptr;
    Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    auto* sprite = new (std::nothrow) NineSliceSprite();
    return finishCreate(sprite, sprite && sprite->initWithTexture(texture, whole, capInsets));
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* sprite = new (std::nothrow) NineSliceSprite();
    return finishCreate(sprite,
                        sprite && sprite->initWithTexture(frame->getTexture(), frame->getRect(), capInsets));
}

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    // Kept as given; the layout clamps them on each use, so they may be set before the picture is
    // known.
    capInsets_ = capInsets;
    return Sprite::initWithTexture(texture, rect);
}

void NineSliceSprite::setContentSize(const Size2& size) {
    preferredSizeSet_ = true;
    Node::setContentSize(size);
}

void NineSliceSprite::onTextureRectChanged() {
    // A new picture keeps the size the panel was given.
    if (!preferredSizeSet_) Node::setContentSize(rect_.size);
}

std::array<NineSlicePiece, 9> NineSliceSprite::getPieces() const {
    return NineSliceLayout::layout(rect_.origin, rect_.size, capInsets_, getContentSize());
}

void NineSliceSprite::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawNineSlice(this, transform);
}

std::string NineSliceSprite::describeExtra() const {
    return describeSprite() + describe::rect("caps", capInsets_);
}

}  // namespace loom
