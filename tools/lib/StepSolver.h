#pragma once

#include <string>
#include <vector>

#include "LineSolver.h"

namespace gkt {

// One square step of a stage: its answer ('1' filled, '0' empty, row-major) and the cells shown
// open when it starts. Proves by line solving alone that the clues and the opened cells leave
// exactly one answer, and picks the opened cells that make that so.
class StepSolver {
public:
    enum Outcome { SOLVED, STUCK, CONTRADICTION };

    StepSolver(int side, std::string answer);

    int side() const { return side_; }
    const std::string& answer() const { return answer_; }

    // Propagates the row and column clues from the opened cells ('1' in `opened`, may be empty).
    // `cells` receives what is known at the end.
    Outcome solve(const std::string& opened, std::vector<int8_t>* cells = nullptr) const;
    bool isUnique(const std::string& opened) const { return solve(opened) == SOLVED; }

    // Opened cells that make the step uniquely solvable: greedy choice of the most telling cell,
    // then every opening that turns out unneeded is dropped again. Cells marked '1' in
    // `forbidden` are never opened. Returns an empty text when `limit` openings do not suffice.
    std::string chooseOpenings(const std::string& forbidden, int limit) const;

    // Row and column run lengths of the answer (rows first).
    std::vector<std::vector<int>> clues() const;

private:
    bool propagate(std::vector<int8_t>& cells) const;
    int knownCount(const std::vector<int8_t>& cells) const;

    int side_;
    std::string answer_;
    std::vector<std::vector<int>> rowRuns_;
    std::vector<std::vector<int>> columnRuns_;
};

}  // namespace gkt
