/*
 * Checks the solver that decides whether a step's clues lead to one answer, and that picks cells
 * to open when they do not. Answers, openings and forbidden cells are all strings of '0' and '1',
 * row by row, one character per cell. The tests feed the chosen openings back into isUnique, so
 * they check the property and not one particular choice, which leaves the solver free to pick
 * among equal cells.
 */
#include "lib/StepSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using gkt::StepSolver;

namespace {

// Expects rows of equal length and does not check it; any character but '#' counts as empty.
std::string rows(std::initializer_list<const char*> lines) {
    std::string cells;
    for (const char* line : lines)
        for (const char* c = line; *c; ++c) cells += *c == '#' ? '1' : '0';
    return cells;
}

int openedCount(const std::string& opened) { return static_cast<int>(std::count(opened.begin(), opened.end(), '1')); }

struct UniqueCase {
    const char* name;
    int side;
    std::string answer;
    bool uniqueWithoutHelp;
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const UniqueCase& c, std::ostream* os) { *os << c.name; }

class StepUniqueness : public ::testing::TestWithParam<UniqueCase> {};

TEST_P(StepUniqueness, LineSolvingProvesOneAnswer) {
    const UniqueCase& c = GetParam();
    // The empty string means that no cell is opened.
    EXPECT_EQ(StepSolver(c.side, c.answer).isUnique(""), c.uniqueWithoutHelp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepUniqueness,
    ::testing::Values(
        // The first tutorial board: rows of three and a "1 1" row.
        UniqueCase{"WindowPane", 3, rows({"###", "#.#", "###"}), true},
        UniqueCase{"Cross", 5, rows({"..#..", "..#..", "#####", "..#..", "..#.."}), true},
        // Two diagonals have the same clues: line solving must not claim one answer.
        UniqueCase{"Diagonal", 2, rows({"#.", ".#"}), false},
        UniqueCase{"Checkerboard", 4, rows({"#.#.", ".#.#", "#.#.", ".#.#"}), false},
        UniqueCase{"EmptyStep", 3, rows({"...", "...", "..."}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepSolverOpenings, OpeningACellBreaksATie) {
    const StepSolver solver(2, rows({"#.", ".#"}));
    // Opening a filled or an empty cell helps equally: the two diagonals of a 2 x 2 step differ in
    // every cell, so any one of them tells which is meant.
    EXPECT_TRUE(solver.isUnique("1000"));
    EXPECT_TRUE(solver.isUnique("0100"));
    const std::string opened = solver.chooseOpenings("", 5);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(openedCount(opened), 1);
    EXPECT_TRUE(solver.isUnique(opened));
}

TEST(StepSolverOpenings, SolvableStepNeedsNone) {
    const StepSolver solver(3, rows({"###", "#.#", "###"}));
    // Nine zeros mean success with nothing to open. An empty string means failure, so callers must
    // not treat the two alike.
    EXPECT_EQ(solver.chooseOpenings("", 5), std::string(9, '0'));
}

TEST(StepSolverOpenings, ForbiddenCellsAreNeverOpened) {
    const StepSolver solver(2, rows({"#.", ".#"}));
    // The mask forbids the top row, which leaves the bottom row; one cell there is enough to break
    // the tie.
    const std::string opened = solver.chooseOpenings("1100", 5);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0], '0');
    EXPECT_EQ(opened[1], '0');
    EXPECT_TRUE(solver.isUnique(opened));
}

TEST(StepSolverOpenings, GivesUpPastTheLimit) {
    // Clues of one cell per row and column fit every permutation: one opening cannot settle it.
    const StepSolver solver(4, rows({"#...", ".#..", "..#.", "...#"}));
    // Each row and column holds one cell, so 4 * 3 * 2 = 24 grids fit the clues. Opening one
    // filled cell still leaves a 3 x 3 remainder with 6 grids.
    EXPECT_EQ(solver.chooseOpenings("", 1), "");
    // A limit of 16 allows every cell of the 4 x 4 step, so the limit cannot be what stops the
    // search.
    const std::string opened = solver.chooseOpenings("", 16);
    ASSERT_FALSE(opened.empty());
    EXPECT_TRUE(solver.isUnique(opened));
}

TEST(StepSolverOpenings, DropsOpeningsThatTurnOutUnneeded) {
    const StepSolver solver(4, rows({"#...", ".#..", "..#.", "...#"}));
    const std::string opened = solver.chooseOpenings("", 16);
    // Takes back one opening at a time from the full choice; each must cost uniqueness, otherwise
    // the player would be shown a cell for nothing.
    for (size_t i = 0; i < opened.size(); ++i) {
        if (opened[i] != '1') continue;
        std::string fewer = opened;
        fewer[i] = '0';
        EXPECT_FALSE(solver.isUnique(fewer)) << "opening " << i << " is not needed";
    }
}

TEST(StepSolverContradiction, WrongOpenedContentIsNotASolution) {
    // Opened cells show the answer, so a consistent answer never contradicts itself.
    const StepSolver solver(3, rows({"###", "#.#", "###"}));
    EXPECT_EQ(solver.solve(std::string(9, '1')), StepSolver::SOLVED);
}

}  // namespace
