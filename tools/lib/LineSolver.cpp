/*
 * Narrows a line by tracking which placements of its runs are still possible, without listing them
 * one by one. refine marks the states reachable from the start, then those that can still reach
 * the end, and joins the two to see what each cell can be. Its cost thus grows with cells times
 * runs, not with the number of placements.
 */
#include "LineSolver.h"

namespace gkt {

namespace {

// Reachability over (cells consumed, runs placed). A state stands at a cell boundary where the
// next cell may start a run: the gap after a run is consumed together with the run.
struct Lattice {
    int length;
    int runCount;
    std::vector<char> reach;
    Lattice(int len, int runs) : length(len), runCount(runs), reach((len + 1) * (runs + 1), 0) {}
    char& at(int cell, int run) { return reach[cell * (runCount + 1) + run]; }
};

// The cell after the run must not be known filled, or the run would be longer. The cell before
// needs no test, as the state already stands past the gap.
bool runFits(const std::vector<int8_t>& cells, int start, int len) {
    const int length = static_cast<int>(cells.size());
    if (start + len > length) return false;
    for (int i = start; i < start + len; ++i)
        if (cells[i] == CELL_OFF) return false;
    return start + len == length || cells[start + len] != CELL_ON;
}

// In a line of 5, a run of 2 at 0 leads to 3, past its gap; at 3 it ends the line and leads to 5.
int afterRun(int length, int start, int len) { return start + len == length ? length : start + len + 1; }

}  // namespace

bool LineSolver::refine(const std::vector<int>& runs, std::vector<int8_t>& cells) {
    const int length = static_cast<int>(cells.size());
    const int runCount = static_cast<int>(runs.size());
    Lattice forward(length, runCount);
    forward.at(0, 0) = 1;
    for (int i = 0; i < length; ++i) {
        for (int j = 0; j <= runCount; ++j) {
            if (!forward.at(i, j)) continue;
            if (cells[i] != CELL_ON) forward.at(i + 1, j) = 1;
            if (j < runCount && runFits(cells, i, runs[j])) forward.at(afterRun(length, i, runs[j]), j + 1) = 1;
        }
    }
    // The known cells contradict the runs; the line is returned unchanged.
    if (!forward.at(length, runCount)) return false;

    Lattice backward(length, runCount);
    backward.at(length, runCount) = 1;
    // Steps lead to higher cells, so going from the end finds each target already settled.
    for (int i = length - 1; i >= 0; --i) {
        for (int j = runCount; j >= 0; --j) {
            bool ok = cells[i] != CELL_ON && backward.at(i + 1, j);
            if (!ok && j < runCount && runFits(cells, i, runs[j]))
                ok = backward.at(afterRun(length, i, runs[j]), j + 1);
            backward.at(i, j) = ok;
        }
    }

    std::vector<char> canOff(length, 0), canOn(length, 0);
    for (int i = 0; i < length; ++i) {
        for (int j = 0; j <= runCount; ++j) {
            // A step counts only if its start is reachable and its target can be completed, so it
            // belongs to a full placement.
            if (!forward.at(i, j)) continue;
            if (cells[i] != CELL_ON && backward.at(i + 1, j)) canOff[i] = 1;
            if (j < runCount && runFits(cells, i, runs[j]) &&
                backward.at(afterRun(length, i, runs[j]), j + 1)) {
                for (int k = i; k < i + runs[j]; ++k) canOn[k] = 1;
                if (i + runs[j] < length) canOff[i + runs[j]] = 1;
            }
        }
    }
    // A run of 3 in 5 unknown cells may start at 0, 1 or 2. Only the middle cell is filled in all
    // three, so it alone becomes known.
    for (int i = 0; i < length; ++i) {
        if (canOn[i] && !canOff[i]) cells[i] = CELL_ON;
        if (canOff[i] && !canOn[i]) cells[i] = CELL_OFF;
    }
    return true;
}

std::vector<int> LineSolver::runsOf(const std::vector<int8_t>& cells) {
    std::vector<int> runs;
    int current = 0;
    for (int8_t cell : cells) {
        if (cell == CELL_ON) {
            ++current;
        } else if (current > 0) {
            runs.push_back(current);
            current = 0;
        }
    }
    // A run touching the end has no later cell to close it.
    if (current > 0) runs.push_back(current);
    return runs;
}

}  // namespace gkt
