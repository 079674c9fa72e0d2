/*
 * Works out a painting stroke from cells alone and keeps no state between calls, so the caller
 * holds the current axis and passes it back in. nextAxis follows the finger, blockLength measures
 * the resulting block, walk lists the cells of a release and applyWalk runs them through the
 * caller's function.
 */
#include "stage/StrokeRules.h"

#include <algorithm>
#include <cstdlib>

#include "stage/CellStatus.h"
#include "stage/DragAxis.h"

int StrokeRules::nextAxis(int axis, const GridCell& stroke, const GridCell& cell) {
    const bool sameColumn = cell.column == stroke.column;
    const bool sameRow = cell.row == stroke.row;
    if (sameColumn && sameRow) return axis;
    // Turning takes two moves: a column stroke that reaches the stroke cell's row first gets
    // DRAG_NONE, and the next cell on that row gives DRAG_ROW.
    if (sameRow) return axis == DRAG_COLUMN ? DRAG_NONE : DRAG_ROW;
    if (sameColumn) return axis == DRAG_ROW ? DRAG_NONE : DRAG_COLUMN;
    return DRAG_NONE;
}

int StrokeRules::blockLength(const std::vector<int>& lineStatuses, int spanFrom, int spanTo) {
    const int low = std::min(spanFrom, spanTo);
    const int high = std::max(spanFrom, spanTo);
    int counter = 0;
    bool entered = false;
    // Cells in the span count whatever their status. A gap before the span resets the count, a gap
    // after it ends the scan: painted, gap, painted, span of two, painted, gap gives 4.
    for (int at = 0; at < static_cast<int>(lineStatuses.size()); ++at) {
        if (at >= low && at <= high) {
            ++counter;
            entered = true;
        } else if (lineStatuses[at] == CELL_PAINTED) {
            ++counter;
        } else if (entered) {
            break;
        } else {
            counter = 0;
        }
    }
    return counter;
}

std::vector<GridCell> StrokeRules::walk(const GridCell& stroke, const GridCell& end, int axis) {
    if (stroke.isNone() || end.isNone()) return {};
    if (axis == DRAG_NONE) {
        if (end != stroke) return {};
        return {stroke};
    }
    if (end.column != stroke.column && end.row != stroke.row) return {};
    // One of the two differences is zero here, so the larger one plus one counts both ends:
    // columns 2 to 5 give 4 cells.
    const int count = std::max(std::abs(end.row - stroke.row), std::abs(end.column - stroke.column)) + 1;
    std::vector<GridCell> path;
    GridCell at = stroke;
    for (int i = 0; i < count; ++i) {
        path.push_back(at);
        if (at.column != end.column)
            at.column += end.column > at.column ? 1 : -1;
        else if (at.row != end.row)
            at.row += end.row > at.row ? 1 : -1;
    }
    return path;
}

int StrokeRules::applyWalk(const std::vector<GridCell>& path,
                           const std::function<bool(const GridCell&)>& applyIsWrong) {
    int applied = 0;
    for (const GridCell& cell : path) {
        // Counted before the check, so the wrong cell is included: a wrong third cell of five
        // returns 3.
        ++applied;
        if (applyIsWrong && applyIsWrong(cell)) break;
    }
    return applied;
}
