/*
 * Judges the board from a flat, row-by-row list of cells and collects the item kinds that would
 * help. The half-touched test gates everything; after it each kind is offered with its own gap
 * test and kept only if unlocked. The functions only read the cells and hold no state.
 */
#include "stage/ItemRecommendRules.h"

#include "stage/CellStatus.h"
#include "stage/ItemKind.h"

namespace {

constexpr int kStoneNeighbours = 9;
constexpr int kStoneEmptyNeeded = 6;
constexpr int kRandomViewNeeded = 3;

bool isEmpty(const ItemRecommendRules::Cell& cell) {
    return cell.status == CELL_EMPTY;
}

}  // namespace

bool ItemRecommendRules::halfTouched(const std::vector<Cell>& cells) {
    if (cells.empty()) return false;
    int touched = 0;
    for (const Cell& cell : cells) touched += !isEmpty(cell);
    // Doubling the count avoids rounding the half down: of 25 cells, 12 are too few and 13 are
    // enough.
    return touched * 2 >= static_cast<int>(cells.size());
}

int ItemRecommendRules::paintedNotDone(const std::vector<Cell>& cells) {
    int count = 0;
    for (const Cell& cell : cells) count += cell.status == CELL_PAINTED && !cell.done;
    return count;
}

bool ItemRecommendRules::hasStoneGap(const std::vector<Cell>& cells, int columns) {
    const int last = static_cast<int>(cells.size()) - 1;
    for (int k = 0; k <= last; ++k) {
        int empty = 0;
        // Flat indices run on across the side edges into the neighbouring row; the walk ends at
        // the first index off the board.
        for (int l = 0; l < kStoneNeighbours; ++l) {
            // k is the middle of the patch, read row by row. With 10 columns, k 11 covers 0 to 2,
            // 10 to 12 and 20 to 22. On a board of 100 cells, k 95 reads 84 to 86 and 94 to 96
            // before 104 stops it, so those six must all be empty.
            const int index = k - 1 + (l % 3) + columns * (l / 3 - 1);
            if (index < 0 || index > last) break;
            empty += isEmpty(cells[index]);
        }
        if (empty >= kStoneEmptyNeeded) return true;
    }
    return false;
}

bool ItemRecommendRules::hasRowGap(const std::vector<Cell>& cells, int columns, int rows) {
    for (int row = 0; row < rows; ++row) {
        int empty = 0;
        for (int column = 0; column < columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row * columns + column);
            // Places beyond a list shorter than the grid are skipped and do not count as empty.
            if (index < cells.size()) empty += isEmpty(cells[index]);
        }
        // The half is rounded down, so 7 empty cells suffice in a row of 15.
        if (empty >= columns / 2) return true;
    }
    return false;
}

bool ItemRecommendRules::hasColumnGap(const std::vector<Cell>& cells, int columns, int rows) {
    for (int column = 0; column < columns; ++column) {
        int empty = 0;
        for (int row = 0; row < rows; ++row) {
            const std::size_t index = static_cast<std::size_t>(row * columns + column);
            if (index < cells.size()) empty += isEmpty(cells[index]);
        }
        if (empty >= rows / 2) return true;
    }
    return false;
}

std::vector<int> ItemRecommendRules::candidates(const std::vector<Cell>& cells, int columns, int rows,
                                                const std::function<bool(int kind)>& unlocked) {
    std::vector<int> found;
    if (!halfTouched(cells) || columns < 1 || rows < 1) return found;
    const auto offer = [&](int kind, bool helps) {
        // Without an unlocked callback nothing is offered, not even the potion.
        if (helps && unlocked && unlocked(kind)) found.push_back(kind);
    };
    // The order of these calls is the order of the returned list.
    offer(ITEM_RANDOM_VIEW, paintedNotDone(cells) >= kRandomViewNeeded);
    offer(ITEM_STONE, hasStoneGap(cells, columns));
    offer(ITEM_ROW_BROOM, hasRowGap(cells, columns, rows));
    offer(ITEM_COLUMN_BROOM, hasColumnGap(cells, columns, rows));
    offer(ITEM_POTION, true);
    return found;
}
