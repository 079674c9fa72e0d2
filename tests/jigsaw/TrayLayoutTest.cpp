/*
 * Pins down where unplaced jigsaw pieces wait around the board on portrait and landscape screens.
 * Each test builds a Screen, asks TrayLayout::slots for a number of places and checks the list
 * that comes back, where the order counts as well as the positions. Coordinates are relative to
 * the board: x runs from 0 to 640 across it, while y is 0 at its top edge and -640 at its bottom
 * edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "jigsaw/TrayLayout.h"

namespace {

TrayLayout::Screen screen(int width, int height, bool landscape, int board) {
    TrayLayout::Screen s;
    s.width = width;
    s.height = height;
    s.boardSize = board;
    s.landscape = landscape;
    return s;
}

TEST(TrayLayoutTest, AFullPortraitTrayFillsThreeRowsAboveAndThreeBelow) {
    const std::vector<loom::Vec2> slots = TrayLayout::slots(screen(640, 1280, false, 640), 5, 25);
    ASSERT_EQ(slots.size(), 25u);
    std::vector<loom::Vec2> expected;
    // Above the board: five columns of three, filled column by column from the left.
    for (float x : {60.f, 188.f, 316.f, 444.f, 572.f})
        for (float y : {60.f, 166.f, 272.f}) expected.push_back({x, y});
    // Below: rows from the right; the third row runs short of the option bar's corner.
    const float rows[] = {-700, -786, -873};
    // Ten slots over three rows make 4 + 3 + 3, so the two zeros are padding that the loop never
    // reads.
    const float columns[3][4] = {{580, 420, 260, 100}, {580, 420, 260, 0}, {580, 445, 310, 0}};
    for (int k = 0; k < 10; ++k) {
        // Slots go down the three rows before they move one column to the left: k = 4 gives row 1,
        // column 1, which is (420, -786), and k = 9 gives row 0, column 3, which is (100, -700).
        const int row = k % 3;
        const int column = k / 3;
        expected.push_back({columns[row][column], rows[row]});
    }
    for (std::size_t j = 0; j < slots.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(slots[j].x, expected[j].x);
        EXPECT_FLOAT_EQ(slots[j].y, expected[j].y);
    }
}

TEST(TrayLayoutTest, LandscapePutsTheFirstGroupRightOfTheBoardAndTheRestLeft) {
    struct Case {
        int gridSize, unplaced;
    };
    // A full tray for each grid size, then two nearly empty ones. A single piece fits on one side,
    // so the loop below does not demand a left slot.
    const Case cases[] = {{5, 25}, {8, 64}, {10, 100}, {5, 3}, {10, 1}};
    const TrayLayout::Screen s = screen(1920, 1080, true, 640);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gridSize) + " with " + std::to_string(c.unplaced));
        const std::vector<loom::Vec2> slots = TrayLayout::slots(s, c.gridSize, c.unplaced);
        ASSERT_EQ(static_cast<int>(slots.size()), c.unplaced);
        bool seenLeft = false;
        for (const loom::Vec2& slot : slots) {
            const bool right = slot.x > 640;
            const bool left = slot.x < 0;
            EXPECT_TRUE(right || left) << slot.x;
            if (left) seenLeft = true;
            // Once the left group starts, the right one is done.
            if (seenLeft) {
                EXPECT_TRUE(left);
            }
            // The cast drops any fraction, for negative values too, so equality means that the
            // slot lies on whole coordinates.
            EXPECT_EQ(slot.x, static_cast<float>(static_cast<int>(slot.x)));
            EXPECT_EQ(slot.y, static_cast<float>(static_cast<int>(slot.y)));
        }
    }
}

TEST(TrayLayoutTest, FewPiecesUseFewerLinesFartherFromTheBoard) {
    const TrayLayout::Screen s = screen(640, 1280, false, 640);
    const std::vector<loom::Vec2> full = TrayLayout::slots(s, 5, 25);
    // Slots 0 and 1 share the line above the board at y = 120, which is the usual 60 plus 30 for
    // each of the two unused lines. Slot 2 is already below the board's bottom edge.
    const std::vector<loom::Vec2> few = TrayLayout::slots(s, 5, 4);
    ASSERT_EQ(few.size(), 4u);
    // One line on each side, pushed out by a quarter cell for each of the two lines not used.
    EXPECT_FLOAT_EQ(few[0].y, 60 + 60);
    EXPECT_FLOAT_EQ(few[1].y, 60 + 60);
    EXPECT_GT(few[0].y, full[0].y);
    EXPECT_LT(few[2].y, -640.f);
}

TEST(TrayLayoutTest, NothingToPlaceOrNoBoardGivesNoSlots) {
    struct Case {
        const char* name;
        TrayLayout::Screen screen;
        int gridSize, unplaced;
    };
    // A count below zero has to behave like zero. The last row has a usable screen and a piece to
    // place, yet a grid of one still gets no slot.
    const Case cases[] = {
        {"no piece left", screen(640, 1280, false, 640), 5, 0},
        {"negative count", screen(640, 1280, false, 640), 5, -3},
        {"no board", screen(0, 0, false, 0), 5, 25},
        {"a grid of one", screen(640, 1280, false, 640), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(TrayLayout::slots(c.screen, c.gridSize, c.unplaced).empty());
    }
}

}  // namespace
