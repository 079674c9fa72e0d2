/*
 * Checks how a single line of cells is refined from its run lengths, and how run lengths are read
 * back from cells. Lines are written as text and converted both ways, so a failed case prints a
 * readable line. The refinement cases live in one table that drives a single parameterized test;
 * the run counting has a plain test of its own.
 */
#include "lib/LineSolver.h"

#include <gtest/gtest.h>

#include <string>

using gkt::CELL_OFF;
using gkt::CELL_ON;
using gkt::CELL_UNKNOWN;
using gkt::LineSolver;

namespace {

// '.' empty, '#' filled, '?' unknown.
std::vector<int8_t> cellsOf(const std::string& text) {
    std::vector<int8_t> cells;
    // Any character other than '#' and '.' becomes unknown, so a typo in a case does not fail
    // here.
    for (char c : text) cells.push_back(c == '#' ? CELL_ON : c == '.' ? CELL_OFF : CELL_UNKNOWN);
    return cells;
}

std::string textOf(const std::vector<int8_t>& cells) {
    std::string text;
    for (int8_t c : cells) text += c == CELL_ON ? '#' : c == CELL_OFF ? '.' : '?';
    return text;
}

struct RefineCase {
    const char* name;
    std::vector<int> runs;
    const char* before;
    bool consistent;
    // Compared only when consistent is true; contradictory cases leave it empty.
    const char* after;
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const RefineCase& c, std::ostream* os) { *os << c.name; }

class LineRefine : public ::testing::TestWithParam<RefineCase> {};

TEST_P(LineRefine, SettlesWhatEveryPlacementAgreesOn) {
    const RefineCase& c = GetParam();
    auto cells = cellsOf(c.before);
    // refine works in place: the return value says whether the runs can fit at all, and cells then
    // holds what was settled.
    ASSERT_EQ(LineSolver::refine(c.runs, cells), c.consistent);
    if (c.consistent) {
        EXPECT_EQ(textOf(cells), c.after);
    }
}

// OverlapOfLongRun: a run of 4 in 6 cells can start at 0, 1 or 2, and only cells 2 and 3 are
// covered each time. GapForcesSide: a run of 2 cannot fit left of the gap, so cell 0 is empty; it
// starts at 2 or 3, so cell 3 is filled either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRefine,
    ::testing::Values(
        RefineCase{"FullRun", {5}, "?????", true, "#####"},
        RefineCase{"NoRunsEmptyLine", {}, "????", true, "...."},
        RefineCase{"OverlapOfLongRun", {4}, "??????", true, "??##??"},
        RefineCase{"ExactFitWithGaps", {1, 1, 1}, "?????", true, "#.#.#"},
        RefineCase{"TwoRunsFillTheLine", {2, 2}, "?????", true, "##.##"},
        RefineCase{"KnownCellPinsRun", {1}, "??#??", true, "..#.."},
        RefineCase{"EdgeCellAnchorsRun", {3}, "#?????", true, "###..."},
        RefineCase{"GapForcesSide", {2}, "?.???", true, "..?#?"},
        RefineCase{"NothingToLearn", {1}, "???", true, "???"},
        RefineCase{"TooManyFilled", {1}, "#?#", false, ""},
        RefineCase{"RunDoesNotFit", {3}, "?.?.?", false, ""},
        RefineCase{"FilledLineWithoutRuns", {}, "?#?", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineRuns, CountsEveryStretchOfFilledCells) {
    EXPECT_EQ(LineSolver::runsOf(cellsOf("")), std::vector<int>{});
    EXPECT_EQ(LineSolver::runsOf(cellsOf("....")), std::vector<int>{});
    EXPECT_EQ(LineSolver::runsOf(cellsOf("##.#")), (std::vector<int>{2, 1}));
    EXPECT_EQ(LineSolver::runsOf(cellsOf(".###..##")), (std::vector<int>{3, 2}));
}

}  // namespace
