/*
 * Checks the arithmetic behind the item effects: how long a broom sweeps, which cell it has
 * reached, where each animation is placed and where the random view's flights start and bend.
 * Positions are relative to the board, with y negative going down. The random source is passed in,
 * so the flight's draw ranges can be checked exactly.
 */
#include <gtest/gtest.h>

#include "stage/ItemEffectRules.h"
#include "stage/ItemKind.h"

namespace {

// A side of 3 would give 0.3 seconds and is lifted to 0.5, while 15 gives 1.5.
TEST(ItemEffectRules, BroomSweepTakesATenthOfASecondACellAtLeastHalfASecond) {
    const struct {
        int side;
        float seconds;
    } cases[] = {{5, 0.5f}, {3, 0.5f}, {10, 1.0f}, {15, 1.5f}, {20, 2.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ItemEffectRules::sweepDuration(c.side), c.seconds) << c.side;
}

// Only the sweep axis counts: x 91 at 45 a cell is index 2, and y -136 is index 3 for the column
// broom.
TEST(ItemEffectRules, SweepIndexCountsWholeCellsBehindTheBroom) {
    const struct {
        const char* name;
        int kind;
        loom::Vec2 at;
        int index;
    } cases[] = {
        {"row broom at the start", ITEM_ROW_BROOM, {0, 0}, 0},
        {"row broom within the first cell", ITEM_ROW_BROOM, {44.9f, 0}, 0},
        {"row broom past two cells", ITEM_ROW_BROOM, {91, 0}, 2},
        {"column broom past three cells", ITEM_COLUMN_BROOM, {0, -136}, 3},
        {"column broom ignores x", ITEM_COLUMN_BROOM, {300, -10}, 0},
        {"other items do not sweep", ITEM_POTION, {300, -300}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemEffectRules::sweepIndex(c.kind, c.at, 45), c.index) << c.name;
}

// A row broom starts half a cell left of the board whatever column it is given, and row 3 puts it
// at -(135 + 22) = -157. The stone's block centre is (157.5, -202.5), expected as 157 and -203, so
// both round down.
TEST(ItemEffectRules, AnimationPlaces) {
    const int cell = 45;  // half 22
    const struct {
        const char* name;
        int kind;
        int column;
        int row;
        loom::Vec2 at;
        loom::Vec2 anchor;
        loom::Vec2 sweepEnd;
    } cases[] = {
        {"potion", ITEM_POTION, 2, 3, {146, -82}, {0.5f, 0.5f}, {0, 0}},
        {"row broom", ITEM_ROW_BROOM, 10, 3, {-22, -157}, {0, 0.5f}, {450, 0}},
        {"column broom", ITEM_COLUMN_BROOM, 4, 10, {202, 22}, {0.5f, 1}, {0, -450}},
        {"stone: the block's centre", ITEM_STONE, 2, 3, {157, -203}, {0.5f, 0.5f}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemEffectRules::placement(c.kind, c.column, c.row, cell), c.at) << c.name;
        EXPECT_EQ(ItemEffectRules::anchor(c.kind), c.anchor) << c.name;
        EXPECT_EQ(ItemEffectRules::sweepEnd(c.kind, 10, cell), c.sweepEnd) << c.name;
    }
}

// The two portrait cases differ only in the banner, which moves the start by 114 in y.
TEST(ItemEffectRules, RandomViewStartsAtTheItemBar) {
    const struct {
        const char* name;
        int width;
        int height;
        bool landscape;
        bool banner;
        loom::Vec2 root;
        loom::Vec2 start;
    } cases[] = {
        {"landscape", 1100, 640, true, false, {168, 452}, {-356, -294}},
        {"portrait with the banner", 640, 1136, false, true, {168, 452}, {416, -761}},
        {"portrait without the banner", 640, 1136, false, false, {168, 452}, {416, -647}},
    };
    for (const auto& c : cases) {
        ItemEffectRules::Screen screen;
        screen.width = c.width;
        screen.height = c.height;
        screen.landscape = c.landscape;
        screen.bottomBanner = c.banner;
        screen.rootPosition = c.root;
        EXPECT_EQ(ItemEffectRules::randomViewStart(screen), c.start) << c.name;
    }
}

TEST(ItemEffectRules, FlightEndsOnTheCellCentreWithDrawnControlPoints) {
    EXPECT_EQ(ItemEffectRules::cellCentre(2, 3, 45), loom::Vec2(112, -157));
    std::vector<std::pair<int, int>> asked;
    // Returns the lower bound, so the control points can be predicted while the ranges are
    // recorded.
    const auto rnd = [&asked](int a, int b) {
        asked.emplace_back(a, b);
        return a;
    };
    const loom::Vec2 start(-356, -294);
    const loom::Vec2 target(112, -157);
    const loom::BezierConfig landscape = ItemEffectRules::flight(start, target, true, rnd);
    EXPECT_EQ(landscape.endPosition, target);
    // The upper bounds are a third and then half of the distance to the target: 468 across gives
    // 156 and 234, 137 in height gives 45 and 68.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{-356, 156}, {-294, 45}, {-356, 234}, {-294, 68}}));
    EXPECT_EQ(landscape.controlPoint1, loom::Vec2(-356, -294));

    asked.clear();
    ItemEffectRules::flight(loom::Vec2(416, -761), target, false, rnd);
    // In portrait the flight goes left, so the x distance of 304 supplies the lower bounds, 101
    // and 152, and the start's 416 is the upper one.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{101, 416}, {-761, 201}, {152, 416}, {-761, 302}}));
}

}  // namespace
