#pragma once

#include <vector>

#include "engine/core/Types.h"

// What a touch does while a tutorial page is up, decided from the page alone so that it is tested
// without a screen. Holes are (x, y, w, h) with y their TOP edge: a hole covers x..x + w and
// y - h..y. Used by the tutorial overlay's touch listener.
class TutorialTouchRules {
public:
    enum Outcome {
        // The overlay leaves the touch to the game below.
        PASS,
        // The page moves on, and the game below still gets the touch.
        ADVANCE_AND_PASS,
        // The overlay claims the touch; nothing below sees it.
        SWALLOW,
    };

    // Strictly inside: a touch on an edge is outside.
    static bool isInsideHole(const loom::Rect& hole, const loom::Vec2& point);
    static bool isInsideAnyHole(const std::vector<loom::Rect>& holes, const loom::Vec2& point);

    // `active` is false until the page's holes are in place; with `holesTouchable` false (the tap
    // icon, or a page that says so) or no holes at all, any touch moves the page on.
    static Outcome onTouch(bool active, const std::vector<loom::Rect>& holes, bool holesTouchable,
                           int pageType, const loom::Vec2& point);
};
