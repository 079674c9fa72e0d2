/*
 * Puts a frame picture on a node and, when there is an address, a profile picture over the same
 * point, cut to the shape of a stencil picture.
 */
#include "map/FriendPhoto.h"

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfileSprite.h"

void FriendPhoto::addTo(loom::Node* holder, const std::string& url, const loom::Vec2& at) {
    addFramed(holder, kFrame, kFrame, url, at, 1, 2);
}

void FriendPhoto::addFramed(loom::Node* holder, const char* framePicture, const char* stencilPicture,
                            const std::string& url, const loom::Vec2& at, int frameZ, int photoZ) {
    if (!holder) return;
    loom::Sprite* frame = ImageManager::getSprite(framePicture);
    if (!frame) return;
    frame->setPosition(at);
    holder->addChild(frame, frameZ);
    if (url.empty()) return;
    loom::Sprite* stencil = ImageManager::getSprite(stencilPicture);
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    // The photo takes the frame's size, not the stencil's, so a stencil of another size changes
    // only what is cut away.
    const loom::Size2 size = frame->getContentSize();
    ProfileSprite* photo = ProfileSprite::create(url, kDefaultPhoto, static_cast<int>(size.width),
                                                 static_cast<int>(size.height));
    // The frame is already in place, so a failure here still leaves an empty frame.
    if (!clip || !photo) return;
    clip->setAlphaThreshold(kAlphaThreshold);
    clip->addChild(photo);
    clip->setPosition(at);
    holder->addChild(clip, photoZ);
}
