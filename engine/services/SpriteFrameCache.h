#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/services/SpriteFrame.h"

namespace loom {

// Names the pictures of sprite sheets so screens can ask for a picture by name instead of by
// sheet and rectangle. Used by sprites and the game's image helpers.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace loom
