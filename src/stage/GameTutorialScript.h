#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "stage/AlignType.h"
#include "stage/ArrowType.h"
#include "stage/TutorialScreen.h"

// The pages of the game tutorial (`GameTutorialId` 1 to 6): the holes over the map's stage pots
// and book button, the stage-start card and the jigsaw book, the arrow, the message and whether
// the character and the tap icon show. Pure arithmetic on screen points of a W x H screen (origin
// bottom left, y up; a hole is (x, top y, w, h)), halves truncated. Used by GameTutorial.
class GameTutorialScript {
public:
    struct Page {
        // The id is one of the tutorial's; others draw nothing.
        bool known = false;
        std::vector<loom::Rect> holes;
        ArrowType arrow = ARROW_NONE;
        std::vector<loom::Vec2> points;
        std::string textKey;
        int boxStyle = 0;
        AlignType align = ALIGN_MIDDLE_CENTER;
        int offsetY = 0;
        bool avatar = false;
        bool tapIcon = false;
        // False: any touch moves on, also outside the holes.
        bool holesTouchable = true;
        // The message is built before the holes.
        bool messageFirst = false;
    };

    static Page pageFor(int id, const TutorialScreen& screen);
    static bool hasPage(int id) { return pageFor(id, TutorialScreen()).known; }
};
