/*
 * Shows a texture or a part of one, and keeps the node's size in step with that part. The
 * factories take a path, texture or frame, and those given a picture end in initWithTexture.
 * Changes of texture or rectangle store both values first and then call onTextureRectChanged, the
 * hook through which a subclass can size itself differently.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

namespace loom {

namespace {
Rect wholeTexture(const Texture* texture) {
    // Without a texture the result is a default Rect, so setTexture(nullptr) also resets the shown
    // part and the size.
    return texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect();
}
}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* sprite = new (std::nothrow) Sprite();
    // A failed allocation and a failed init both reach finishCreate as false; the check on sprite
    // keeps init from running on null.
    return finishCreate(sprite, sprite && sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return frame ? createWithTexture(frame->getTexture(), frame->getRect()) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    // Runs before the texture is stored, so the hook below finds a node that is already
    // initialised.
    if (!init()) return false;
    texture_ = texture;
    rect_ = rect;
    onTextureRectChanged();
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    rect_ = wholeTexture(texture);
    onTextureRectChanged();
}

bool Sprite::setTexture(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

std::string Sprite::getTexturePath() const {
    return texture_ ? texture_->getKey() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    onTextureRectChanged();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture in place, unlike setTexture with a null texture,
    // which clears it.
    if (!frame) return;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    onTextureRectChanged();
}

void Sprite::onTextureRectChanged() {
    // Calls the base version directly, so an override of setContentSize in a subclass is not
    // triggered by a picture change.
    Node::setContentSize(rect_.size);
}

std::string Sprite::describeSprite() const {
    std::string out = describe::field("texture", getTexturePath());
    // Only what differs from the defaults is written: a sprite showing its whole texture,
    // unflipped and with the default blend, yields just the texture field.
    if (texture_ && rect_ != wholeTexture(texture_.get())) out += describe::rect("rect", rect_);
    if (flippedX_) out += " flipX";
    if (flippedY_) out += " flipY";
    if (blend_ != BlendFunc()) {
        out += std::string(" blend=") + blendFactorName(blend_.src) + "," + blendFactorName(blend_.dst);
    }
    return out;
}

void Sprite::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawSprite(this, transform);
}

std::string Sprite::describeExtra() const {
    return describeSprite();
}

}  // namespace loom
