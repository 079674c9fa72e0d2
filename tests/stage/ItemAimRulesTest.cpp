/*
 * Checks the pure rules for aiming an item: which block or line a cell stands for, the outline
 * drawn around it, whether letting go there counts, and which cells the random view uncovers. No
 * scene is needed, because the board is passed in as a view of two callbacks and the random
 * numbers as a function. The stone's corner rule comes first, as the outline and release cases for
 * the stone rest on it.
 */
#include <gtest/gtest.h>

#include <set>

#include "stage/ClueType.h"
#include "stage/ItemAimRules.h"
#include "stage/ItemKind.h"

namespace {

// The corner is one cell up and left of the aimed cell, held between 0 and side - 3. Column 9 of
// 10 gives 8, cut to 7. On a board of 2 the upper limit would be -1, so the lower limit of 0 has
// to win.
TEST(ItemAimRules, StoneBlockStaysOnTheBoard) {
    const struct {
        const char* name;
        GridCell at;
        int side;
        GridCell corner;
    } cases[] = {
        {"corner cell", {0, 0}, 10, {0, 0}},
        {"one in from the corner", {1, 1}, 10, {0, 0}},
        {"middle", {5, 4}, 10, {4, 3}},
        {"last column", {9, 5}, 10, {7, 4}},
        {"last row and column", {9, 9}, 10, {7, 7}},
        {"small board", {4, 4}, 5, {2, 2}},
        {"board narrower than the block", {1, 1}, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        const GridCell corner = ItemAimRules::stoneCorner(c.at, c.side, c.side);
        EXPECT_EQ(corner, c.corner) << c.name;
    }
}

// Rows go downwards as negative y, so top is greater than bottom. Cell (2, 3) at 45 a cell spans x
// 90 to 135 and y -135 to -180. The stone there starts at corner (1, 2), giving 45 and -90, and
// reaches 135 further each way. The random view keeps an empty outline.
TEST(ItemAimRules, OutlineOfEachItem) {
    const int cell = 45;
    const struct {
        const char* name;
        int kind;
        GridCell at;
        ItemAimRules::Outline box;
    } cases[] = {
        {"potion: the cell", ITEM_POTION, {2, 3}, {90, -135, 135, -180}},
        {"row broom: the whole row", ITEM_ROW_BROOM, {2, 3}, {0, -135, 450, -180}},
        {"column broom: the whole column", ITEM_COLUMN_BROOM, {2, 3}, {90, 0, 135, -450}},
        {"stone: the 3 x 3 block", ITEM_STONE, {2, 3}, {45, -90, 180, -225}},
        {"stone at the far corner", ITEM_STONE, {9, 9}, {315, -315, 450, -450}},
        {"random view is not aimed", ITEM_RANDOM_VIEW, {2, 3}, {}},
    };
    for (const auto& c : cases) {
        const ItemAimRules::Outline box = ItemAimRules::outline(c.kind, c.at, 10, 10, cell);
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
    }
}

// Potions and stones ask about cells, brooms only about their line's clue: row 2 is refused
// although cell (3, 2) is open. A broom's target lies just past the end of its line, so row 4 on
// five columns gives (5, 4). A stone's target is its block corner, and one open cell in the block
// is enough.
TEST(ItemAimRules, ReleaseTargets) {
    // On a 5 x 5 board: cell (1, 1) is finished, so is the whole block at the top-left but for
    // nothing; row 2 and column 3 are complete.
    const std::set<std::pair<int, int>> finishedCells = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1},
                                                         {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    ItemAimRules::BoardView view;
    view.columns = 5;
    view.rows = 5;
    view.cellFinished = [&](int column, int row) { return finishedCells.count({column, row}) > 0; };
    view.clueComplete = [](int clueType, int index) {
        return (clueType == CLUE_ROW && index == 2) || (clueType == CLUE_COLUMN && index == 3);
    };
    const struct {
        const char* name;
        int kind;
        GridCell at;
        bool valid;
        GridCell target;
    } cases[] = {
        {"potion on an open cell", ITEM_POTION, {3, 4}, true, {3, 4}},
        {"potion on a finished cell", ITEM_POTION, {1, 1}, false, {}},
        {"row broom on an open line", ITEM_ROW_BROOM, {1, 4}, true, {5, 4}},
        {"row broom on a complete line", ITEM_ROW_BROOM, {1, 2}, false, {}},
        {"column broom on an open line", ITEM_COLUMN_BROOM, {1, 1}, true, {1, 5}},
        {"column broom on a complete line", ITEM_COLUMN_BROOM, {3, 0}, false, {}},
        {"stone on a finished block", ITEM_STONE, {1, 1}, false, {}},
        {"stone at the corner of a finished block", ITEM_STONE, {0, 0}, false, {}},
        {"stone with one open cell in its block", ITEM_STONE, {2, 2}, true, {1, 1}},
        {"stone at the last column", ITEM_STONE, {4, 0}, true, {2, 0}},
        {"random view is never aimed", ITEM_RANDOM_VIEW, {3, 3}, false, {}},
        {"no cell", ITEM_POTION, {}, false, {}},
        {"off the board", ITEM_POTION, {5, 0}, false, {}},
    };
    for (const auto& c : cases) {
        // Starts from a value no case expects, so a valid release that forgets to write its target
        // fails the comparison.
        GridCell target{-7, -7};
        EXPECT_EQ(ItemAimRules::releaseTarget(c.kind, c.at, view, &target), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(target, c.target) << c.name;
        }
    }
}

// Cells are walked in order and taken when their draw is low enough, up to three, with further
// walks for those missed. With draws 5 and 4, cell 0 misses, cell 1 is taken and cell 0 follows
// later, so the result is in order of hits. Draws of 100 must end in an empty list and not in an
// endless loop.
TEST(ItemAimRules, RandomViewPicksOnlyCellsStillToPaint) {
    const struct {
        const char* name;
        std::vector<bool> usable;
        std::vector<int> draws;  // repeated as needed
        std::vector<int> chosen;
    } cases[] = {
        {"the first three under the first threshold", {true, true, true, true, true}, {1}, {0, 1, 2}},
        {"cells not to paint are never drawn for", {false, true, false, true, true, true}, {1}, {1, 3, 4}},
        {"fewer than three: all of them", {false, true, false, false, true}, {1}, {1, 4}},
        {"none to paint", {false, false, false}, {1}, {}},
        {"a draw at the threshold misses", {true, true}, {5, 4}, {1, 0}},
        {"high draws wait for a later walk",
         {true, true, true},
         {60, 90, 90, 90, 90, 90, 90, 90, 90, 1},
         {0, 1, 2}},
        {"draws never low enough", {true, true}, {100}, {}},
    };
    for (const auto& c : cases) {
        std::size_t next = 0;
        // Wraps around the list, so a case can name a few draws however many are asked for.
        const auto draw = [&] { return c.draws[next++ % c.draws.size()]; };
        EXPECT_EQ(ItemAimRules::randomViewTargets(c.usable, draw), c.chosen) << c.name;
    }
}

}  // namespace
