#pragma once

#include <string>

#include "engine/core/Types.h"

namespace loom {
class Node;
}

// A friend's round profile picture for the inbox rows, friend cells and invite cards: the frame,
// and over it the downloaded picture clipped to the frame's shape when there is an address.
class FriendPhoto {
public:
    static constexpr const char* kFrame = "images/navigate/clip_profile.png";
    static constexpr const char* kDefaultPhoto = "images/common/icon/icon_profile.png";
    static constexpr float kAlphaThreshold = 0.05f;

    static void addTo(loom::Node* holder, const std::string& url, const loom::Vec2& at);
    // The frame picture at `at`, and over it, when there is an address, the downloaded picture
    // clipped to the stencil picture; the rankings use it with their own frame.
    static void addFramed(loom::Node* holder, const char* framePicture, const char* stencilPicture,
                          const std::string& url, const loom::Vec2& at, int frameZ, int photoZ);
};
