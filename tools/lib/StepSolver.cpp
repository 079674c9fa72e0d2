/*
 * Solves a square step by narrowing one row or column at a time and passing each new cell on to
 * the line that crosses it, without ever guessing. Solving and choosing openings share this
 * propagation. The choice continues from the cells already deduced, then checks its result again
 * from an empty grid.
 */
#include "StepSolver.h"

#include <algorithm>

namespace gkt {

// `answer` has been moved from, so the loops read `answer_`. It must hold at least side x side
// characters.
StepSolver::StepSolver(int side, std::string answer) : side_(side), answer_(std::move(answer)) {
    for (int r = 0; r < side_; ++r) {
        std::vector<int8_t> line(side_);
        for (int c = 0; c < side_; ++c) line[c] = answer_[r * side_ + c] == '1' ? CELL_ON : CELL_OFF;
        rowRuns_.push_back(LineSolver::runsOf(line));
    }
    for (int c = 0; c < side_; ++c) {
        std::vector<int8_t> line(side_);
        for (int r = 0; r < side_; ++r) line[r] = answer_[r * side_ + c] == '1' ? CELL_ON : CELL_OFF;
        columnRuns_.push_back(LineSolver::runsOf(line));
    }
}

std::vector<std::vector<int>> StepSolver::clues() const {
    std::vector<std::vector<int>> all = rowRuns_;
    all.insert(all.end(), columnRuns_.begin(), columnRuns_.end());
    return all;
}

// Stops with false at the first line that cannot match its clue; `cells` then keeps what was
// deduced so far.
bool StepSolver::propagate(std::vector<int8_t>& cells) const {
    // Lines are revisited only while a crossing line changed one of their cells.
    std::vector<char> dirty(2 * side_, 1);
    bool any = true;
    std::vector<int8_t> line(side_);
    while (any) {
        any = false;
        for (int index = 0; index < 2 * side_; ++index) {
            if (!dirty[index]) continue;
            dirty[index] = 0;
            const bool isRow = index < side_;
            const int at = isRow ? index : index - side_;
            for (int k = 0; k < side_; ++k) line[k] = cells[isRow ? at * side_ + k : k * side_ + at];
            if (!LineSolver::refine(isRow ? rowRuns_[at] : columnRuns_[at], line)) return false;
            for (int k = 0; k < side_; ++k) {
                const int cell = isRow ? at * side_ + k : k * side_ + at;
                if (cells[cell] == line[k]) continue;
                cells[cell] = line[k];
                const int crossing = isRow ? side_ + k : k;
                dirty[crossing] = 1;
                any = true;
            }
        }
    }
    return true;
}

int StepSolver::knownCount(const std::vector<int8_t>& cells) const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](int8_t v) { return v != CELL_UNKNOWN; }));
}

StepSolver::Outcome StepSolver::solve(const std::string& opened, std::vector<int8_t>* out) const {
    std::vector<int8_t> cells(side_ * side_, CELL_UNKNOWN);
    // An opened cell reveals its answer whether filled or empty.
    for (size_t i = 0; i < opened.size() && i < cells.size(); ++i)
        if (opened[i] == '1') cells[i] = answer_[i] == '1' ? CELL_ON : CELL_OFF;
    const bool consistent = propagate(cells);
    if (out) *out = cells;
    if (!consistent) return CONTRADICTION;
    // STUCK means no line yields more while cells are still unknown.
    return knownCount(cells) == side_ * side_ ? SOLVED : STUCK;
}

std::string StepSolver::chooseOpenings(const std::string& forbidden, int limit) const {
    const int cellCount = side_ * side_;
    std::string opened(cellCount, '0');
    std::vector<int8_t> cells;
    // Returns all '0', not an empty text, which would mean failure. Otherwise `cells` now holds
    // the starting knowledge for the greedy rounds.
    if (solve(opened, &cells) == SOLVED) return opened;
    auto allowed = [&](int cell) { return cell >= static_cast<int>(forbidden.size()) || forbidden[cell] != '1'; };

    int openedCount = 0;
    while (true) {
        std::vector<int> candidates;
        for (int i = 0; i < cellCount; ++i)
            if (cells[i] == CELL_UNKNOWN && allowed(i)) candidates.push_back(i);
        if (candidates.empty() || openedCount >= limit) return std::string();
        // A spread sample keeps each round cheap on big steps; the scan is deterministic.
        const size_t sampleSize = 48;
        // 100 candidates give stride 2 and 50 trials; fewer than 96 are all tried.
        const size_t stride = std::max<size_t>(1, candidates.size() / sampleSize);
        int best = -1, bestKnown = -1;
        for (size_t k = 0; k < candidates.size(); k += stride) {
            std::vector<int8_t> trial = cells;
            const int cell = candidates[k];
            trial[cell] = answer_[cell] == '1' ? CELL_ON : CELL_OFF;
            propagate(trial);
            const int known = knownCount(trial);
            // Strictly greater, so a tie goes to the lowest index. Starting at -1 ensures that
            // some cell is chosen.
            if (known > bestKnown) {
                bestKnown = known;
                best = cell;
            }
        }
        opened[best] = '1';
        ++openedCount;
        cells[best] = answer_[best] == '1' ? CELL_ON : CELL_OFF;
        propagate(cells);
        // Tested before the limit is looked at again, so a step solved by exactly `limit` openings
        // succeeds.
        if (knownCount(cells) == cellCount) break;
    }
    // Later openings often make earlier ones unneeded.
    for (int i = cellCount - 1; i >= 0; --i) {
        if (opened[i] != '1') continue;
        opened[i] = '0';
        if (!isUnique(opened)) opened[i] = '1';
    }
    return opened;
}

}  // namespace gkt
