/*
 * Pins down the geometry of tutorial pages: where the arrow, the message box and the character
 * stand, and which picture and insets go with each type or style. The static TutorialLayout
 * functions get plain numbers and rectangles, so no scene is needed. The y axis points up, and a
 * hole's origin is its top left corner, which puts its lower edge at y minus height.
 */
#include <gtest/gtest.h>

#include "stage/AlignType.h"
#include "stage/ArrowType.h"
#include "stage/TutorialLayout.h"
#include "stage/TutorialType.h"

namespace {

TEST(TutorialLayout, ArrowStandsBesideTheHoleItPointsAt) {
    // The hole spans x from 100 to 180 and y from 500 down to 440, so its middle is (140, 470).
    // Each arrow point is the middle of one of its edges.
    const loom::Rect hole(100, 500, 80, 60);
    const struct {
        const char* name;
        int type;
        bool drawn;
        loom::Vec2 point;
    } cases[] = {
        {"down: above the hole", ARROW_DOWN, true, {140, 500}},
        {"up: under the hole", ARROW_UP, true, {140, 440}},
        {"left: right of the hole", ARROW_LEFT, true, {180, 470}},
        {"right: left of the hole", ARROW_RIGHT, true, {100, 470}},
        {"none", ARROW_NONE, false, {}},
        {"zero: the corner, and no picture later", 0, true, {0, 0}},
        {"unknown type: the corner", 6, true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from the origin, so that the (0, 0) expected for unknown types must have
        // been written by the call.
        loom::Vec2 point(-1, -1);
        EXPECT_EQ(TutorialLayout::arrowPointForHole(c.type, hole, point), c.drawn);
        // With ARROW_NONE the call returns false, and what it leaves in point is not part of the
        // contract checked here.
        if (c.drawn) {
            EXPECT_EQ(point, c.point);
        }
    }
}

TEST(TutorialLayout, ArrowPointsAreCutToWholePoints) {
    loom::Vec2 point;
    // Under the hole, x is 10 + 55 / 2 = 37.5, cut to 37, and y is 100 - 31 = 69. For the left
    // arrow, y is 100 - 15.5 = 84.5, cut to 84.
    ASSERT_TRUE(TutorialLayout::arrowPointForHole(ARROW_UP, loom::Rect(10, 100, 55, 31), point));
    EXPECT_EQ(point, loom::Vec2(37, 69));
    ASSERT_TRUE(TutorialLayout::arrowPointForHole(ARROW_LEFT, loom::Rect(10, 100, 55, 31), point));
    EXPECT_EQ(point, loom::Vec2(65, 84));
}

TEST(TutorialLayout, ArrowPicturesAnchorsAndBobbing) {
    // The anchor is on the side the arrow points to, so its tip touches the point at the hole, and
    // the bobbing leads away from the hole. The up arrow, for example, stands under it, is
    // anchored at its top edge and moves by -30 in y. Types without an arrow get an empty picture,
    // a centred anchor and no movement.
    const struct {
        int type;
        const char* picture;
        loom::Vec2 anchor;
        loom::Vec2 bob;
    } cases[] = {
        {ARROW_UP, "images/tutorial/icon_arrow_up.png", {0.5f, 1}, {0, -30}},
        {ARROW_LEFT, "images/tutorial/icon_arrow_left.png", {0, 0.5f}, {30, 0}},
        {ARROW_RIGHT, "images/tutorial/icon_arrow_right.png", {1, 0.5f}, {-30, 0}},
        {ARROW_DOWN, "images/tutorial/icon_arrow_down.png", {0.5f, 0}, {0, 30}},
        {ARROW_NONE, "", {0.5f, 0.5f}, {0, 0}},
        {6, "", {0.5f, 0.5f}, {0, 0}},
        {-3, "", {0.5f, 0.5f}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const TutorialLayout::ArrowLook look = TutorialLayout::arrowLook(c.type);
        EXPECT_EQ(look.picture, c.picture);
        EXPECT_EQ(look.anchor, c.anchor);
        EXPECT_EQ(look.bob, c.bob);
    }
}

TEST(TutorialLayout, MessageBoxStyles) {
    // Styles without a look of their own, here 0 and 7, get the same values as style 1.
    const struct {
        int style;
        const char* picture;
        int widthInset, heightInset, textY;
        loom::Vec2 tapIcon;
    } cases[] = {
        {3, "images/tutorial/cbg_textbox3.png", 110, 50, 5, {160, -94}},
        {2, "images/tutorial/cbg_textbox2.png", 130, 80, 0, {229, -98}},
        {1, "images/tutorial/cbg_textbox.png", 70, 40, 10, {270, -24}},
        {0, "images/tutorial/cbg_textbox.png", 70, 40, 10, {270, -24}},
        {7, "images/tutorial/cbg_textbox.png", 70, 40, 10, {270, -24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const TutorialLayout::BoxLook look = TutorialLayout::boxLook(c.style);
        EXPECT_EQ(look.picture, c.picture);
        EXPECT_EQ(look.textWidthInset, c.widthInset);
        EXPECT_EQ(look.textHeightInset, c.heightInset);
        EXPECT_EQ(look.textY, c.textY);
        EXPECT_EQ(look.tapIcon, c.tapIcon);
    }
}

TEST(TutorialLayout, MessageCentreByAlignPageAndScreen) {
    // Half the box is 240 by 100, and the box keeps 20 from the screen edges. On a 640 x 1100
    // screen that gives x = 240 + 20 = 260 at the left and 640 - 260 = 380 at the right, y = 100 +
    // 20 = 120 at the bottom and 1100 - 120 = 980 at the top.
    const loom::Size2 box(480, 200);
    // In landscape the page type can override the align. A board page stays at x 240, half the box
    // without a margin, and at y 180, where even its offset of 100 has no effect. An item page
    // stands 200 right of the screen's middle, 550 + 200 = 750, and does apply its offset. A game
    // page follows the align as in portrait.
    const struct {
        const char* name;
        int align;
        int pageType;
        int width, height;
        int offsetY;
        loom::Vec2 centre;
    } cases[] = {
        // Portrait 640 x 1100: the nine cells of the grid.
        {"top left", ALIGN_TOP_LEFT, TUTORIAL_GAME, 640, 1100, 0, {260, 980}},
        {"middle left", ALIGN_MIDDLE_LEFT, TUTORIAL_GAME, 640, 1100, 0, {260, 550}},
        {"bottom left", ALIGN_BOTTOM_LEFT, TUTORIAL_GAME, 640, 1100, 0, {260, 120}},
        {"top centre", ALIGN_TOP_CENTER, TUTORIAL_GAME, 640, 1100, 0, {320, 980}},
        {"middle centre", ALIGN_MIDDLE_CENTER, TUTORIAL_GAME, 640, 1100, 0, {320, 550}},
        {"bottom centre", ALIGN_BOTTOM_CENTER, TUTORIAL_GAME, 640, 1100, 0, {320, 120}},
        {"top right", ALIGN_TOP_RIGHT, TUTORIAL_GAME, 640, 1100, 0, {380, 980}},
        {"middle right", ALIGN_MIDDLE_RIGHT, TUTORIAL_GAME, 640, 1100, 0, {380, 550}},
        {"bottom right", ALIGN_BOTTOM_RIGHT, TUTORIAL_GAME, 640, 1100, 0, {380, 120}},
        {"bottom right moved up 100", ALIGN_BOTTOM_RIGHT, TUTORIAL_GAME, 640, 1100, 100, {380, 220}},
        {"top moved down", ALIGN_TOP_CENTER, TUTORIAL_GAME, 640, 1100, -30, {320, 950}},
        {"odd screen: halves truncated", ALIGN_MIDDLE_CENTER, TUTORIAL_GAME, 641, 1101, 0, {320, 550}},
        {"board page in portrait follows the align",
         ALIGN_BOTTOM_CENTER,
         TUTORIAL_STAGE,
         640,
         1100,
         100,
         {320, 220}},
        {"item page in portrait follows the align",
         ALIGN_MIDDLE_CENTER,
         TUTORIAL_ITEM,
         640,
         1100,
         0,
         {320, 550}},
        // Landscape 1100 x 640.
        {"board page keeps left, any align", ALIGN_BOTTOM_CENTER, TUTORIAL_STAGE, 1100, 640, 100, {240, 180}},
        {"board page keeps left, top right", ALIGN_TOP_RIGHT, TUTORIAL_STAGE, 1100, 640, 0, {240, 180}},
        {"item page right of centre", ALIGN_MIDDLE_CENTER, TUTORIAL_ITEM, 1100, 640, 0, {750, 320}},
        {"item page with an offset", ALIGN_TOP_LEFT, TUTORIAL_ITEM, 1101, 641, 15, {750, 335}},
        {"game page follows the align", ALIGN_BOTTOM_RIGHT, TUTORIAL_GAME, 1100, 640, 100, {840, 220}},
        {"unknown align: centre column, bottom row", 0, TUTORIAL_GAME, 640, 1100, 0, {320, 120}},
        {"unknown align above the grid", 11, TUTORIAL_GAME, 640, 1100, 0, {320, 550}},
        {"negative align", -1, TUTORIAL_GAME, 640, 1100, 0, {320, 550}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool landscape = c.height < c.width;
        // Unknown aligns all land in the centre column but not in one row: 0 gives the bottom row,
        // while 11 and -1 give the middle one.
        EXPECT_EQ(
            TutorialLayout::messageCentre(c.align, c.pageType, landscape, c.width, c.height, box, c.offsetY),
            c.centre);
    }
}

TEST(TutorialLayout, HalfABoxOfOddSizeIsKept) {
    // Halves of the screen are truncated, but halves of the box are not: 421 / 2 + 20 = 230.5 and
    // 181 / 2 + 20 = 110.5. The landscape board page has no side margin, so its x is 210.5, and
    // its y stays 180 for this box height too.
    EXPECT_EQ(
        TutorialLayout::messageCentre(ALIGN_BOTTOM_LEFT, TUTORIAL_GAME, false, 640, 1100, {421, 181}, 0),
        loom::Vec2(230.5f, 110.5f));
    EXPECT_EQ(TutorialLayout::messageCentre(ALIGN_TOP_LEFT, TUTORIAL_STAGE, true, 1100, 640, {421, 181}, 0),
              loom::Vec2(210.5f, 180));
}

TEST(TutorialLayout, CharacterSitsInTheBottomRightCorner) {
    // The centre lies half the picture plus 20 from the right and bottom edges: 1100 - 100 - 20 =
    // 980 and 150 + 20 = 170. Only the screen's width is needed, as y is measured from the bottom.
    EXPECT_EQ(TutorialLayout::avatarCentre(1100, {200, 300}), loom::Vec2(980, 170));
    EXPECT_EQ(TutorialLayout::avatarCentre(640, {200, 300}), loom::Vec2(520, 170));
}

}  // namespace
