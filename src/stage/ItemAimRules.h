#pragma once

#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "stage/GridCell.h"

// Where an aimed item lands: the outline shown under the finger, whether a release is worth the
// item, the target handed to the effect, and the cells the random view picks. Pure arithmetic on
// the board's columns and rows so that it is tested without a screen; BoardMain asks it while the
// player aims.
class ItemAimRules {
public:
    static constexpr int kStoneSide = 3;
    static constexpr int kRandomViewTargets = 3;
    static constexpr int kRandomViewWalks = 10;
    static constexpr int kFirstThreshold = 5;
    static constexpr int kThresholdStep = 10;

    // Top-left cell of the stone's 3 x 3 block around the cell, kept inside the board.
    static GridCell stoneCorner(const GridCell& at, int columns, int rows);
    // The column and the row an item is handed as its target for the cell under the finger: the
    // cell itself for the potion, the row's far end (`columns`) for the row broom, the column's
    // far end (`rows`) for the column broom, the stone's block corner; unchanged for any other.
    static int targetColumn(int kind, int column, int columns);
    static int targetRow(int kind, int row, int rows);

    // The outline of the item's target under the finger as corners left, top, right, bottom in
    // root points (y downwards is negative); a zero rectangle for an item that is not aimed.
    struct Outline {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        bool isEmpty() const { return left == right || top == bottom; }
    };
    static Outline outline(int kind, const GridCell& at, int columns, int rows, int cell);

    // What the board knows of its cells and clue lines for judging a release.
    struct BoardView {
        int columns = 0;
        int rows = 0;
        std::function<bool(int column, int row)> cellFinished;
        std::function<bool(int clueType, int index)> clueComplete;
    };
    // The target of a release on the cell, or none when the item would do nothing there: a potion
    // on a finished cell, a broom on a line whose clue is complete, a stone on a finished block.
    // Brooms aim at (columns, row) and (column, rows), the stone at its block's corner.
    static bool releaseTarget(int kind, const GridCell& at, const BoardView& board, GridCell* target);

    // The cells the random view opens: walks over the cells with a rising threshold, each cell
    // still to be painted chosen when a draw from 1 to 100 falls below it, until three are chosen
    // or the walks are used up. Indices in the order chosen.
    static std::vector<int> randomViewTargets(const std::vector<bool>& usable,
                                              const std::function<int()>& drawOneToHundred);

private:
    // Where the stone's block begins on a line of `length` cells for a finger at `at`.
    static int blockStart(int at, int length);
    // The target's place along one axis of `length` cells; `broomAlong` is the broom whose line
    // runs along that axis.
    static int lineTarget(int kind, int at, int length, int broomAlong);
};
