/*
 * Turns arrow types, box styles and align numbers into positions and pictures for a tutorial page,
 * without keeping state. arrowPointForHole gives the spot on the hole's edge and arrowLook the
 * matching anchor, so the two must agree on each type. messageCentre handles the two landscape
 * cases itself and leaves the rest to columnX and rowY, which split the align number into column
 * and row.
 */
#include "stage/TutorialLayout.h"

#include "stage/ArrowType.h"
#include "stage/TutorialType.h"

namespace {
const int kStageBoxY = 180;
const int kItemBoxShiftX = 200;
const float kBobDistance = 30;
}  // namespace

// A hole's y is its top edge, so the bottom edge is y - h. For ARROW_NONE the point is left
// untouched.
bool TutorialLayout::arrowPointForHole(int arrowType, const loom::Rect& hole, loom::Vec2& point) {
    const float x = hole.origin.x;
    const float y = hole.origin.y;
    const float w = hole.size.width;
    const float h = hole.size.height;
    switch (arrowType) {
        case ARROW_NONE:
            return false;
        case ARROW_UP:
            point = loom::Vec2(x + w / 2, y - h);
            break;
        case ARROW_LEFT:
            point = loom::Vec2(x + w, y - h / 2);
            break;
        case ARROW_RIGHT:
            point = loom::Vec2(x, y - h / 2);
            break;
        case ARROW_DOWN:
            point = loom::Vec2(x + w / 2, y);
            break;
        default:
            point = loom::Vec2();
            break;
    }
    // The cast drops the fraction: an up arrow for the hole (100, 300, 81, 60) gets (140.5, 240),
    // cut to (140, 240).
    point = loom::Vec2(static_cast<float>(static_cast<int>(point.x)),
                       static_cast<float>(static_cast<int>(point.y)));
    return true;
}

// The anchor is the middle of the side the arrow points to, so that side sits on the hole's point
// and the picture lies outside the hole. The bob leads away from the hole, so the arrow never
// moves over it.
TutorialLayout::ArrowLook TutorialLayout::arrowLook(int arrowType) {
    switch (arrowType) {
        case ARROW_UP:
            return {"images/tutorial/icon_arrow_up.png", loom::Vec2(0.5f, 1), loom::Vec2(0, -kBobDistance)};
        case ARROW_LEFT:
            return {"images/tutorial/icon_arrow_left.png", loom::Vec2(0, 0.5f), loom::Vec2(kBobDistance, 0)};
        case ARROW_RIGHT:
            return {"images/tutorial/icon_arrow_right.png", loom::Vec2(1, 0.5f),
                    loom::Vec2(-kBobDistance, 0)};
        case ARROW_DOWN:
            return {"images/tutorial/icon_arrow_down.png", loom::Vec2(0.5f, 0), loom::Vec2(0, kBobDistance)};
        default:
            return {"", loom::Vec2(0.5f, 0.5f), loom::Vec2()};
    }
}

// Any style other than 2 and 3 gets the first look.
TutorialLayout::BoxLook TutorialLayout::boxLook(int boxStyle) {
    switch (boxStyle) {
        case 3:
            return {"images/tutorial/cbg_textbox3.png", 110, 50, 5, loom::Vec2(160, -94)};
        case 2:
            return {"images/tutorial/cbg_textbox2.png", 130, 80, 0, loom::Vec2(229, -98)};
        default:
            return {"images/tutorial/cbg_textbox.png", 70, 40, 10, loom::Vec2(270, -24)};
    }
}

// The landscape board page ignores both align and offsetY; the landscape item page ignores align
// but still moves by offsetY.
loom::Vec2 TutorialLayout::messageCentre(int align, int pageType, bool landscape, int width, int height,
                                         const loom::Size2& box, int offsetY) {
    if (landscape && pageType == TUTORIAL_STAGE)
        return loom::Vec2(box.width / 2, static_cast<float>(kStageBoxY));
    if (landscape && pageType == TUTORIAL_ITEM)
        return loom::Vec2(static_cast<float>(width / 2 + kItemBoxShiftX),
                          static_cast<float>(height / 2 + offsetY));
    return loom::Vec2(columnX(align, width, box), rowY(align, height, box, offsetY));
}

// Align numbers run down the columns: 1 to 3 left, 4 to 6 centre, 7 to 9 right. Align 7 with a
// 400-point box on a width of 1280 gives 1280 - 200 - 20 = 1060.
float TutorialLayout::columnX(int align, int width, const loom::Size2& box) {
    if (align >= 1 && align <= 3) return box.width / 2 + kScreenMargin;
    if (align >= 7 && align <= 9) return static_cast<float>(width) - box.width / 2 - kScreenMargin;
    // The centre column, and where an unknown align lands.
    return static_cast<float>(width / 2);
}

float TutorialLayout::rowY(int align, int height, const loom::Size2& box, int offsetY) {
    // Remainder 1 is the top row, 2 the middle and 0 the bottom, so align 7 is top right. Adding 3
    // before the second remainder keeps a negative align in range: -1 gives 2.
    switch (((align % 3) + 3) % 3) {
        case 1:
            return static_cast<float>(height) - box.height / 2 - kScreenMargin + static_cast<float>(offsetY);
        case 2:
            return static_cast<float>(height / 2 + offsetY);
        default:
            return box.height / 2 + kScreenMargin + static_cast<float>(offsetY);
    }
}

loom::Vec2 TutorialLayout::avatarCentre(int width, const loom::Size2& avatar) {
    return loom::Vec2(static_cast<float>(width) - avatar.width / 2 - kScreenMargin,
                      avatar.height / 2 + kScreenMargin);
}
