/*
 * Looks up the address of an entry's square photo and hands it to FriendPhoto with the frame and
 * stencil; without a parent it does nothing.
 */
#include "map/RankPhoto.h"

#include "core/FacebookUtil.h"
#include "core/PhotoType.h"
#include "map/FriendPhoto.h"

void RankPhoto::addTo(loom::Node* parent, const std::string& userId, const loom::Vec2& at) {
    if (!parent) return;
    const std::string url = FacebookUtil::getInstance()->getPhotoURL(userId, PHOTO_SQUARE);
    FriendPhoto::addFramed(parent, kFrame, kStencil, url, at, 0, 0);
}
