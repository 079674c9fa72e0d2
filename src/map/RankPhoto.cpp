#include "map/RankPhoto.h"

#include "core/FacebookUtil.h"
#include "core/PhotoType.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfileSprite.h"

namespace {
const float kAlphaThreshold = 0.05f;
}  // namespace

void RankPhoto::addTo(loom::Node* parent, const std::string& userId, const loom::Vec2& at) {
    if (!parent) return;
    loom::Sprite* frame = ImageManager::getSprite(kFrame);
    if (!frame) return;
    frame->setPosition(at);
    parent->addChild(frame);
    const std::string url = FacebookUtil::getInstance()->getPhotoURL(userId, PHOTO_SQUARE);
    if (url.empty()) return;
    loom::Sprite* stencil = ImageManager::getSprite(kStencil);
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    const loom::Size2 size = frame->getContentSize();
    ProfileSprite* photo = ProfileSprite::create(url, kDefaultPicture, static_cast<int>(size.width),
                                                 static_cast<int>(size.height));
    if (!clip || !photo) return;
    clip->setAlphaThreshold(kAlphaThreshold);
    clip->addChild(photo);
    clip->setPosition(at);
    parent->addChild(clip);
}
