/*
 * Maps names to sprite frames and holds a reference to each, so a cached frame stays alive until
 * its name is overwritten or removed.
 */
#include "engine/services/SpriteFrameCache.h"

#include "engine/core/Director.h"

namespace loom {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance =
        Director::clearedOnReset(new SpriteFrameCache(), &SpriteFrameCache::removeSpriteFrames);
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored and leaves an existing entry alone; a known name gets the new frame.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace loom
