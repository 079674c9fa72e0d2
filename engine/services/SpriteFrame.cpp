/*
 * Builds sprite frames, turning away a missing texture or a rectangle without area before anything
 * is allocated.
 */
#include "engine/services/SpriteFrame.h"

namespace loom {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) return nullptr;
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    frame->texture_ = texture;
    frame->rect_ = rect;
    return finishCreate(frame, true);
}

}  // namespace loom
