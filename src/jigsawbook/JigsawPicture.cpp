/*
 * Clips a stage's picture to a given stencil node, scaling it to cover the stencil and leaving the
 * overhang to be cut off.
 */
#include "jigsawbook/JigsawPicture.h"

#include <algorithm>
#include <cstdio>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"

loom::Node* JigsawPicture::create(loom::Node* stencil, int stage) {
    if (!stencil) return nullptr;
    // The scale is included because callers may have resized the stencil beforehand.
    const loom::Size2 stencilSize(stencil->getContentSize().width * stencil->getScaleX(),
                                  stencil->getContentSize().height * stencil->getScaleY());
    loom::ClippingNode* clip = loom::ClippingNode::create(stencil);
    if (!clip) return nullptr;
    clip->setAlphaThreshold(kAlphaThreshold);
    loom::Sprite* picture = ImageManager::getSprite(picturePath(stage));
    const loom::Size2 pictureSize = picture ? picture->getContentSize() : loom::Size2();
    if (!picture || pictureSize.width <= 0 || pictureSize.height <= 0) return clip;
    // The larger ratio wins: a 640 x 480 picture on a 231 x 231 stencil gets 231 / 480, about
    // 0.48, and becomes 308 x 231.
    const float scale =
        std::max(stencilSize.width / pictureSize.width, stencilSize.height / pictureSize.height);
    picture->setScale(scale);
    clip->addChild(picture);
    return clip;
}

std::string JigsawPicture::picturePath(int stage) {
    char path[64];
    std::snprintf(path, sizeof path, "images/puzzle/bg/%d.jpg", stage);
    return path;
}
