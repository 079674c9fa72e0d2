/*
 * Checks the stage's placement arithmetic with plain numbers, without a scene or a running engine.
 * The tests go from the outside in: the holder on the screen, the frame and board against the
 * sketchbook, then the tabs and the small preview squares inside the frame. Odd sizes are included
 * because halves are cut to whole units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/StageLayout.h"

namespace {

using Vec2 = loom::Vec2;

TEST(StageLayoutTest, HolderBesideTheHudInLandscapeAndAboveItInPortrait) {
    // The odd sizes show the truncation: a height of 641 gives 320 rather than 320.5, and so does
    // a width of 641. The banner moves the holder in portrait only, from 557 up to 671 at a height
    // of 1136.
    const struct {
        const char* name;
        int width;
        int height;
        bool landscape;
        bool banner;
        Vec2 expected;
    } cases[] = {
        {"landscape 1100 x 640", 1100, 640, true, true, {730, 320}},
        {"landscape ignores the banner", 1100, 640, true, false, {730, 320}},
        {"wide landscape, truncated", 1500, 641, true, false, {995, 320}},
        {"portrait with the banner", 640, 1136, false, true, {320, 671}},
        {"portrait without the banner", 640, 1136, false, false, {320, 557}},
        {"odd portrait width, truncated", 641, 1100, false, false, {320, 540}},
    };
    for (const auto& c : cases) {
        const Vec2 at = StageLayout::holderPosition(c.width, c.height, c.landscape, c.banner);
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
    }
}

TEST(StageLayoutTest, FrameSitsInTheSketchbooksTopLeftCornerAndTheBoardOnItsLowerLeft) {
    // The frame's place is half the frame less half the book, plus a margin: x is 60 - 320 + 8 =
    // -252 and y is 310 - 60 + 4 = 254.
    const Vec2 frame = StageLayout::framePosition(loom::Size2(120, 120), loom::Size2(640, 620));
    EXPECT_EQ(frame.x, 60 - 320 + 8);
    EXPECT_EQ(frame.y, 310 - 60 + 4);
    const Vec2 oddFrame = StageLayout::framePosition(loom::Size2(121, 119), loom::Size2(641, 621));
    EXPECT_EQ(oddFrame.x, 60 - 320 + 8) << "halves are truncated";
    EXPECT_EQ(oddFrame.y, 310 - 59 + 4);

    // The board starts half a book left of and below the holder: 320 - 320 = 0 and 671 - 310 =
    // 361.
    const Vec2 board = StageLayout::boardPosition(Vec2(320, 671), loom::Size2(640, 620));
    EXPECT_EQ(board.x, 0);
    EXPECT_EQ(board.y, 361);
}

TEST(StageLayoutTest, TabsForTheStepsStillToCome) {
    const struct {
        int step;
        std::vector<int> tabs;
    } cases[] = {
        {1, {2, 3, 4}}, {2, {3, 4}}, {3, {4}}, {4, {}}, {0, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(StageLayout::tabSteps(c.step), c.tabs) << c.step;

    // Step 7 lies outside 1 to 4 and falls back to the place and letter of step 1. Wrapping round
    // would have given step 3 and "C".
    const struct {
        int step;
        Vec2 at;
        const char* letter;
    } places[] = {
        {1, {-24, 25}, "A"}, {2, {19, 25}, "B"}, {3, {-24, -18}, "C"}, {4, {19, -18}, "D"}, {7, {-24, 25}, "A"},
    };
    for (const auto& p : places) {
        EXPECT_EQ(StageLayout::tabPosition(p.step).x, p.at.x) << p.step;
        EXPECT_EQ(StageLayout::tabPosition(p.step).y, p.at.y) << p.step;
        EXPECT_STREQ(StageLayout::stepLetter(p.step), p.letter) << p.step;
    }
}

TEST(StageLayoutTest, PreviewGroupsFillTheFrameQuarterOfTheirStep) {
    const struct {
        int step;
        Vec2 at;
    } cases[] = {{1, {-45, 46}}, {2, {-2, 46}}, {3, {-45, 3}}, {4, {-2, 3}}};
    for (const auto& c : cases) {
        EXPECT_EQ(StageLayout::previewPosition(c.step).x, c.at.x) << c.step;
        EXPECT_EQ(StageLayout::previewPosition(c.step).y, c.at.y) << c.step;
    }
}

TEST(StageLayoutTest, PreviewSquaresOnlyWherePainted) {
    // A preview group is 42 units wide, so a side of 2 makes cells of 21 with centres at 10.5 and
    // 31.5, and a side of 3 makes cells of 14. Rows run downwards, hence the negative y. A side of
    // 0 has to give an empty list.
    const struct {
        const char* name;
        std::string result;
        int side;
        std::vector<Vec2> centres;
    } cases[] = {
        {"2 x 2 diagonal", "1BB1", 2, {{10.5f, -10.5f}, {31.5f, -31.5f}}},
        {"nothing painted", "BBBB", 2, {}},
        {"3 x 3 middle row", "BBB111BBB", 3, {{7, -21}, {21, -21}, {35, -21}}},
        {"no side", "1111", 0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Vec2> centres = StageLayout::previewSquares(c.result, c.side);
        ASSERT_EQ(centres.size(), c.centres.size()) << c.name;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            EXPECT_FLOAT_EQ(centres[i].x, c.centres[i].x) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(centres[i].y, c.centres[i].y) << c.name << " #" << i;
        }
    }
    EXPECT_FLOAT_EQ(StageLayout::previewCell(10), 4.2f);
}

}  // namespace
