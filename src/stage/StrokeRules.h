#pragma once

#include <functional>
#include <vector>

#include "stage/GridCell.h"

// The decisions of a painting stroke, apart from touch and pictures: which line the stroke follows
// as the finger moves, how long a painted block it will make, and which cells a release walks.
// BoardMain calls these; tests drive them with plain cells.
class StrokeRules {
public:
    // The axis after the finger reached `cell` from a stroke begun on `stroke`. Leaving the line
    // sideways, or turning from a row onto a column (or back) at once, clears the axis; turning a
    // cleared stroke back onto a straight line sets it again.
    static int nextAxis(int axis, const GridCell& stroke, const GridCell& cell);

    // The length of the painted block a fill stroke over [spanFrom, spanTo] (either order) would
    // make on a line, given each cell's status along it: the span and the painted cells touching it.
    static int blockLength(const std::vector<int>& lineStatuses, int spanFrom, int spanTo);

    // The cells a release on `end` paints, in order from the stroke cell. With an axis the end must
    // share the stroke cell's row or column; without one it must be the stroke cell. Else nothing.
    static std::vector<GridCell> walk(const GridCell& stroke, const GridCell& end, int axis);

    // Applies the walk cell by cell and stops after the first cell that is wrong (newly or from
    // before). Returns how many cells were applied.
    static int applyWalk(const std::vector<GridCell>& path,
                         const std::function<bool(const GridCell&)>& applyIsWrong);
};
