#pragma once

#include <cstdint>
#include <vector>

namespace gkt {

// Cell knowledge while solving: not yet known, known empty, known filled.
enum CellState : int8_t { CELL_UNKNOWN = -1, CELL_OFF = 0, CELL_ON = 1 };

// Settles what one clued line allows: every cell that is filled in all placements of the runs
// (or empty in all of them) becomes known. The stage generator and the pack tests use it to
// prove that a step has exactly one answer.
class LineSolver {
public:
    // Refines `cells` in place. Returns false when no placement of `runs` fits the known cells.
    static bool refine(const std::vector<int>& runs, std::vector<int8_t>& cells);

    // Run lengths of a line of known cells.
    static std::vector<int> runsOf(const std::vector<int8_t>& cells);
};

}  // namespace gkt
