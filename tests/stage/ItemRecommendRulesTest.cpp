/*
 * Checks which items are recommended for a board and which gaps in the board justify them. Boards
 * are drawn as rows of characters, flattened into one cell list and handed to the rules with their
 * dimensions. The first test covers the whole candidate list, the other two the stone, row and
 * column checks alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "stage/CellStatus.h"
#include "stage/ItemKind.h"
#include "stage/ItemRecommendRules.h"

namespace {

using Cell = ItemRecommendRules::Cell;

// A board from rows of '.' empty, 'x' blank mark and '#' painted (always done).
std::vector<Cell> board(const std::vector<std::string>& rows) {
    std::vector<Cell> cells;
    // Row after row goes into one flat list, so row r, column c of a five-wide board is index r *
    // 5 + c. A character outside the four below adds no cell and would shift the rest.
    for (const std::string& row : rows)
        for (char c : row) {
            if (c == '.') cells.push_back({CELL_EMPTY, false});
            if (c == 'x') cells.push_back({CELL_BLANK, true});
            if (c == '#') cells.push_back({CELL_PAINTED, true});
            if (c == 'p') cells.push_back({CELL_PAINTED, false});
        }
    return cells;
}

// The lists are compared in order, with the potion last. The boards sit near the limits: 13
// touched cells of 25 are enough, and on the scattered board a 3 x 3 block holds at most five
// gaps, one too few for the stone.
TEST(ItemRecommendRules, CandidatesByBoard) {
    const auto everyItem = [](int) { return true; };
    const auto potionOnly = [](int kind) { return kind == ITEM_POTION; };
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::function<bool(int)> unlocked;
        std::vector<int> candidates;
    } cases[] = {
        {"fewer than half touched", {"##x..", "x....", ".....", ".....", "....."}, everyItem, {}},
        {"half touched, only the potion unlocked",
         {"##x##", "x#x#x", "##x..", ".....", "....."},
         potionOnly,
         {ITEM_POTION}},
        {"a block of six empty cells and half-empty lines",
         {"##x##", "x#x#x", "##x..", "#....", "#...."},
         everyItem,
         {ITEM_STONE, ITEM_ROW_BROOM, ITEM_COLUMN_BROOM, ITEM_POTION}},
        {"scattered gaps: only the brooms and the potion",
         {"#.#.#", ".#.#.", "#.#.#", ".#.#.", "#.#.#"},
         everyItem,
         {ITEM_ROW_BROOM, ITEM_COLUMN_BROOM, ITEM_POTION}},
        {"all touched", {"#####", "xxxxx", "#####", "xxxxx", "#####"}, everyItem, {ITEM_POTION}},
        {"painted cells not yet done bring the random view",
         {"ppp##", "xxxxx", "#####", "xxxxx", "#####"},
         everyItem,
         {ITEM_RANDOM_VIEW, ITEM_POTION}},
        {"nothing unlocked", {"#####", "xxxxx", "#####", "xxxxx", "#####"}, [](int) { return false; }, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemRecommendRules::candidates(board(c.rows), 5, 5, c.unlocked), c.candidates) << c.name;
}

// The block is walked by flat index. On the first board the one around cell 14 covers 8-10, 13-15
// and 18-20, where 9, 10, 14, 15, 19 and 20 are empty: six, which is enough. The second board
// paints cell 15 and leaves five.
TEST(ItemRecommendRules, StoneNeighbourhoodRunsAcrossTheSideEdges) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool gap;
    } cases[] = {
        // Column 4 of rows 1..3 and column 0 of rows 2..4 are neighbours in the flat order.
        {"split across the right edge", {"#####", "####.", ".###.", ".###.", ".####"}, true},
        {"five empty cells are not enough", {"#####", "####.", ".###.", "####.", ".####"}, false},
        {"a block in the middle", {"#####", "#...#", "#...#", "#####", "#####"}, true},
        // Cell 5's walk would reach six empty cells, but its first index is -1.
        {"the walk ends at the first index off the board",
         {"..##.", ".###.", ".####", "#####", "#####"},
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemRecommendRules::hasStoneGap(board(c.rows), 5), c.gap) << c.name;
}

// Half of five rounds down, so two empty cells make a gap and one does not.
TEST(ItemRecommendRules, LineGapsNeedHalfTheLineEmpty) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool rowGap;
        bool columnGap;
    } cases[] = {
        {"two empty cells of five is half", {"#..##", "#####", "#####", "#####", "#####"}, true, false},
        {"one empty cell of five is not", {"#.###", "#####", "#####", "##.##", "#####"}, false, false},
        {"a half-empty column", {"#.###", "#.###", "#####", "#####", "#####"}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemRecommendRules::hasRowGap(board(c.rows), 5, 5), c.rowGap) << c.name;
        EXPECT_EQ(ItemRecommendRules::hasColumnGap(board(c.rows), 5, 5), c.columnGap) << c.name;
    }
}

}  // namespace
