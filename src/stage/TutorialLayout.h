#pragma once

#include <string>

#include "engine/core/Types.h"

// Where the pieces of a tutorial page go and what they look like: the arrow beside a hole, the
// arrow pictures and their bobbing, the three message box styles, and the place of the message box
// and the character on the screen. Pure arithmetic on screen points (origin bottom left, y up) of a
// W x H screen, so the overlay's layout is tested without building it. Holes are (x, y, w, h) with
// y their top edge. Used by the tutorial overlay.
class TutorialLayout {
public:
    // One arrow's picture ("" for none), anchor, and the vector it bobs by and back.
    struct ArrowLook {
        std::string picture;
        loom::Vec2 anchor;
        loom::Vec2 bob;
    };
    // One message box style: its picture, how much smaller than the picture the text area is, and
    // where the text and the tap icon sit relative to the box centre.
    struct BoxLook {
        std::string picture;
        int textWidthInset;
        int textHeightInset;
        int textY;
        loom::Vec2 tapIcon;
    };

    static constexpr float kArrowBobSeconds = 0.8f;
    static constexpr int kScreenMargin = 20;

    // The point an arrow of that type marks beside the hole, cut to whole points: under it for an
    // up arrow, right of it for a left arrow, left of it for a right arrow, above it for a down
    // arrow, (0, 0) for an unknown type. False (no arrow) for ARROW_NONE.
    static bool arrowPointForHole(int arrowType, const loom::Rect& hole, loom::Vec2& point);
    static ArrowLook arrowLook(int arrowType);
    static BoxLook boxLook(int boxStyle);

    // Centre of the message box of size `box`. In landscape a board page keeps its box at the left
    // and an item page right of centre, whatever the align; otherwise the align picks the cell of
    // the 3 x 3 grid, 20 points in from the edges, moved up by `offsetY`.
    static loom::Vec2 messageCentre(int align, int pageType, bool landscape, int width, int height,
                                    const loom::Size2& box, int offsetY);
    // Centre of the character picture of size `avatar`: the bottom-right corner, 20 points in.
    static loom::Vec2 avatarCentre(int width, const loom::Size2& avatar);

private:
    static float columnX(int align, int width, const loom::Size2& box);
    static float rowY(int align, int height, const loom::Size2& box, int offsetY);
};
