#pragma once

#include <functional>
#include <vector>

// Which items would help on the board as it stands: nothing until half of the cells were
// touched, then every unlocked item whose kind of gap the board shows (a 3 x 3 patch of empty
// cells for the stone, a half-empty row or column for the brooms; the potion always). Pure logic
// over the cells' states; BoardMain::getBestItem draws one of the candidates for the HUD.
class ItemRecommendRules {
public:
    // One cell as the rules see it: its CellStatus and whether nothing is left to do there.
    struct Cell {
        int status = -1;
        bool done = false;
    };

    // Candidates in the order random view, stone, row broom, column broom, potion; empty when
    // fewer than half of the cells were touched.
    static std::vector<int> candidates(const std::vector<Cell>& cells, int columns, int rows,
                                       const std::function<bool(int kind)>& unlocked);

    static bool halfTouched(const std::vector<Cell>& cells);
    // Some cell's neighbourhood of up to nine flat indices holds at least six empty cells.
    static bool hasStoneGap(const std::vector<Cell>& cells, int columns);
    static bool hasRowGap(const std::vector<Cell>& cells, int columns, int rows);
    static bool hasColumnGap(const std::vector<Cell>& cells, int columns, int rows);
    // Painted cells not yet done: more than two make the random view a candidate.
    static int paintedNotDone(const std::vector<Cell>& cells);
};
