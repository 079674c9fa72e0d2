#pragma once

#include "engine/core/Types.h"

// Where the pieces of the stage HUD go on a screen: a column beside the board in landscape, the
// clock, step label and marbles along the top with the toggle and item bar below the board in
// portrait. All arithmetic is in whole points, as the rest of the screen layout. GamePanel uses it
// on entering and on every size change.
class HudLayout {
public:
    struct Screen {
        int width = 0;
        int height = 0;
        int topInset = 0;
        int bottomInset = 0;
        int sideInset = 0;
        bool landscape = false;
        // Room is kept at the bottom for the banner (portrait only).
        bool bottomBanner = false;
    };

    struct Places {
        loom::Vec2 clock;
        loom::Vec2 label;
        loom::Vec2 marbles;
        loom::Vec2 toggle;
        loom::Vec2 optionBar;
        loom::Vec2 itemBar;
    };

    static Places placesFor(const Screen& screen);
    // Left edge of the landscape column: wide screens move it right, never into the side inset.
    static int landscapeEdge(int width, int sideInset);
};
