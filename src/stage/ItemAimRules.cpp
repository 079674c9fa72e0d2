/*
 * Works out, for the cell under the finger, which place an item acts on and whether using it there
 * is worthwhile. The column and row targets share one per-axis helper, and the stone's outline
 * uses the same corner as its release target, so the preview matches the block that is hit. The
 * random view takes a separate path that draws its cells by chance. Nothing is stored between
 * calls.
 */
#include "stage/ItemAimRules.h"

#include <algorithm>

#include "stage/ClueType.h"
#include "stage/ItemKind.h"

// The finger marks the middle of the block, hence the step back by one; the clamps then push the
// block inside. On 10 cells, 0 gives 0, 5 gives 4 and 9 gives 7.
int ItemAimRules::blockStart(int at, int length) {
    // A board narrower than the block keeps the block at its first cell.
    return std::max(std::min(std::max(at - 1, 0), length - kStoneSide), 0);
}

GridCell ItemAimRules::stoneCorner(const GridCell& at, int columns, int rows) {
    return {targetColumn(ITEM_STONE, at.column, columns), targetRow(ITEM_STONE, at.row, rows)};
}

int ItemAimRules::targetColumn(int kind, int column, int columns) {
    // Columns are counted along a row, so the row broom is the one that receives the full length
    // here: with 10 columns its target is 10, one past the last cell.
    return lineTarget(kind, column, columns, ITEM_ROW_BROOM);
}

int ItemAimRules::targetRow(int kind, int row, int rows) {
    return lineTarget(kind, row, rows, ITEM_COLUMN_BROOM);
}

int ItemAimRules::lineTarget(int kind, int at, int length, int broomAlong) {
    // A broom takes its whole line, so along the line it is handed the line's length.
    if (kind == broomAlong) return length;
    if (kind == ITEM_STONE) return blockStart(at, length);
    return at;
}

ItemAimRules::Outline ItemAimRules::outline(int kind, const GridCell& at, int columns, int rows, int cell) {
    const float side = static_cast<float>(cell);
    Outline box;
    switch (kind) {
        case ITEM_POTION:
            // With a cell of 40, column 2 and row 1 give left 80, top -40, right 120, bottom -80.
            box = {at.column * side, -at.row * side, (at.column + 1) * side, -(at.row + 1) * side};
            break;
        case ITEM_ROW_BROOM:
            box = {0, -at.row * side, columns * side, -(at.row + 1) * side};
            break;
        case ITEM_COLUMN_BROOM:
            box = {at.column * side, 0, (at.column + 1) * side, -rows * side};
            break;
        case ITEM_STONE: {
            const GridCell corner = stoneCorner(at, columns, rows);
            box = {corner.column * side, -corner.row * side, (corner.column + kStoneSide) * side,
                   -(corner.row + kStoneSide) * side};
            break;
        }
        default:
            break;
    }
    return box;
}

bool ItemAimRules::releaseTarget(int kind, const GridCell& at, const BoardView& board, GridCell* target) {
    if (at.isNone() || at.column >= board.columns || at.row >= board.rows) return false;
    // Without a callback each cell counts as finished and each clue as complete, so the release is
    // refused and no item is spent.
    const auto finished = [&board](int column, int row) {
        return !board.cellFinished || board.cellFinished(column, row);
    };
    const auto complete = [&board](int clueType, int index) {
        return !board.clueComplete || board.clueComplete(clueType, index);
    };
    const GridCell aimed = {targetColumn(kind, at.column, board.columns),
                            targetRow(kind, at.row, board.rows)};
    switch (kind) {
        case ITEM_POTION:
            if (finished(at.column, at.row)) return false;
            break;
        case ITEM_ROW_BROOM:
            if (complete(CLUE_ROW, at.row)) return false;
            break;
        case ITEM_COLUMN_BROOM:
            if (complete(CLUE_COLUMN, at.column)) return false;
            break;
        case ITEM_STONE: {
            bool anyOpen = false;
            // One open cell is enough to accept the stone. The board limits matter on boards under
            // three cells wide or high, where the block reaches past the edge.
            for (int row = aimed.row; row < aimed.row + kStoneSide && row < board.rows; ++row)
                for (int column = aimed.column; column < aimed.column + kStoneSide && column < board.columns;
                     ++column)
                    anyOpen = anyOpen || !finished(column, row);
            if (!anyOpen) return false;
            break;
        }
        default:
            // The random view is never aimed; one still selected after finding nothing is given back.
            return false;
    }
    // Written only on success, so a refused release leaves the caller's cell untouched; a null
    // target just asks the question.
    if (target) *target = aimed;
    return true;
}

std::vector<int> ItemAimRules::randomViewTargets(const std::vector<bool>& usable,
                                                 const std::function<int()>& drawOneToHundred) {
    std::vector<int> chosen;
    if (!drawOneToHundred) return chosen;
    int threshold = kFirstThreshold;
    // The draw must be below the threshold, so the first walk takes a cell on 1 to 4 and the
    // tenth, at 95, on 1 to 94. Fewer than three cells can therefore come back even when more are
    // usable.
    for (int walk = 0; walk < kRandomViewWalks; ++walk, threshold += kThresholdStep) {
        for (int index = 0; index < static_cast<int>(usable.size()); ++index) {
            if (!usable[index]) continue;
            // The draw comes before the duplicate check, so a cell already chosen still uses one
            // up. Swapping the two would change the results of a seeded sequence.
            if (drawOneToHundred() >= threshold) continue;
            if (std::find(chosen.begin(), chosen.end(), index) != chosen.end()) continue;
            chosen.push_back(index);
            if (static_cast<int>(chosen.size()) == kRandomViewTargets) return chosen;
        }
    }
    return chosen;
}
