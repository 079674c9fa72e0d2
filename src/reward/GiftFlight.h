#pragma once

#include "engine/core/Types.h"

// The path a claimed gift of gold or jigsaw pieces flies from the gift popup to its counter at
// the screen's top left, apart from any node. Other rewards do not fly. Used by ItemGift.
class GiftFlight {
public:
    static constexpr float kSeconds = 1.0f;
    static constexpr float kScaleBy = 0.5f;
    static constexpr float kPictureScale = 0.6f;

    struct Path {
        loom::Vec2 start;
        loom::Vec2 control1;
        loom::Vec2 control2;
        loom::Vec2 end;
    };

    static bool flies(int category);
    // How far below the screen's top the counter of the category sits.
    static int counterDrop(int category);
    // In the popup's content coordinates, for a screen of width x height.
    static Path pathFor(int category, int width, int height);
};
