#include "map/FriendPhoto.h"

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfileSprite.h"

void FriendPhoto::addTo(loom::Node* holder, const std::string& url, const loom::Vec2& at) {
    if (!holder) return;
    loom::Sprite* frame = ImageManager::getSprite(kFrame);
    if (!frame) return;
    frame->setPosition(at);
    holder->addChild(frame, 1);
    if (url.empty()) return;
    loom::Sprite* stencil = ImageManager::getSprite(kFrame);
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    const loom::Size2& size = frame->getContentSize();
    ProfileSprite* photo = ProfileSprite::create(url, kDefaultPhoto, static_cast<int>(size.width),
                                                 static_cast<int>(size.height));
    if (!clip || !photo) return;
    clip->setAlphaThreshold(kAlphaThreshold);
    clip->addChild(photo);
    clip->setPosition(at);
    holder->addChild(clip, 2);
}
