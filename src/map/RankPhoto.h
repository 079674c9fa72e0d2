#pragma once

#include <string>

#include "engine/core/Types.h"

namespace loom {
class Node;
}

// The profile frame of a ranking entry and, when the player's social network has a picture for
// the entry, that picture clipped into it. RankListItem and TopListItem use it.
class RankPhoto {
public:
    static constexpr const char* kFrame = "images/common/cbg/cbg_profile.png";
    static constexpr const char* kStencil = "images/navigate/clip_profile.png";

    // Adds the frame (and the picture) to `parent` at `at`.
    static void addTo(loom::Node* parent, const std::string& userId, const loom::Vec2& at);
};
