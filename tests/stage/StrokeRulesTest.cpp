/*
 * Checks the rules that turn a drag into painted cells: the axis it follows, the cells between its
 * start and its release, where a mistake ends it, and the length of the block it makes. The static
 * StrokeRules functions are called directly with table rows, without a board, a scene or passing
 * frames.
 */
#include <gtest/gtest.h>

#include "stage/CellStatus.h"
#include "stage/DragAxis.h"
#include "stage/StrokeRules.h"

namespace {

using Path = std::vector<GridCell>;

TEST(StrokeRules, AxisFollowsTheFinger) {
    // Start on (2, 2): along the row, off it (cleared), back onto the column.
    const GridCell stroke{2, 2};
    const struct {
        GridCell reached;
        int axis;
    } moves[] = {{{3, 2}, DRAG_ROW},    {{4, 2}, DRAG_ROW},  {{4, 3}, DRAG_NONE}, {{2, 3}, DRAG_COLUMN},
                 {{2, 2}, DRAG_COLUMN}, {{3, 2}, DRAG_NONE}, {{4, 2}, DRAG_ROW}};
    // The axis is carried from move to move, so the order of the rows matters. A change of
    // direction passes through DRAG_NONE: from the row, (4, 3) clears the axis and only the next
    // cell, (2, 3), sets the column. Back on the start cell (2, 2) the column is kept.
    int axis = DRAG_NONE;
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << move.reached.column << "," << move.reached.row);
        axis = StrokeRules::nextAxis(axis, stroke, move.reached);
        EXPECT_EQ(axis, move.axis);
    }
}

TEST(StrokeRules, WalksFromTheStrokeCellToTheRelease) {
    // Both ends belong to the path, and it runs from the stroke cell to the release, so a leftward
    // drag lists its columns in falling order. A stroke cell of (-1, -1) means there is none, and
    // the path stays empty even when an axis is given.
    const struct {
        const char* name;
        GridCell stroke;
        GridCell end;
        int axis;
        Path path;
    } cases[] = {
        {"row to the right", {2, 2}, {4, 2}, DRAG_ROW, {{2, 2}, {3, 2}, {4, 2}}},
        {"row to the left", {4, 1}, {2, 1}, DRAG_ROW, {{4, 1}, {3, 1}, {2, 1}}},
        {"column downwards", {2, 2}, {2, 3}, DRAG_COLUMN, {{2, 2}, {2, 3}}},
        {"column upwards", {0, 3}, {0, 1}, DRAG_COLUMN, {{0, 3}, {0, 2}, {0, 1}}},
        {"a diagonal paints nothing", {2, 2}, {4, 3}, DRAG_ROW, {}},
        {"a tap paints its cell", {1, 1}, {1, 1}, DRAG_NONE, {{1, 1}}},
        {"no axis and elsewhere paints nothing", {2, 2}, {4, 3}, DRAG_NONE, {}},
        {"no axis on the same row paints nothing", {2, 2}, {4, 2}, DRAG_NONE, {}},
        {"no stroke cell paints nothing", {-1, -1}, {-1, -1}, DRAG_NONE, {}},
        {"no stroke cell with an axis paints nothing", {-1, -1}, {3, -1}, DRAG_ROW, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrokeRules::walk(c.stroke, c.end, c.axis), c.path);
    }
}

TEST(StrokeRules, WalkStopsAtTheFirstWrongCell) {
    const Path path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // The wrong cell itself is counted: with column 2 wrong, cells 0, 1 and 2 are applied, which
    // makes 3. Column -1 matches no cell, so all 5 are applied; a mistake in the last cell gives 5
    // as well.
    const struct {
        int wrongColumn;
        int applied;
    } cases[] = {{-1, 5}, {0, 1}, {2, 3}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrongColumn);
        Path seen;
        const int applied = StrokeRules::applyWalk(path, [&](const GridCell& cell) {
            seen.push_back(cell);
            return cell.column == c.wrongColumn;
        });
        EXPECT_EQ(applied, c.applied);
        // The callback must not be asked about cells beyond the wrong one.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.applied));
    }
}

TEST(StrokeRules, BlockLengthCountsTheSpanAndTouchingPaint) {
    const int E = CELL_EMPTY, B = CELL_BLANK, P = CELL_PAINTED;
    // Paint counts only where it touches the span without a gap. For paint on both sides, the span
    // of 1 joins two cells before and one after, which makes 4. In the case with a mark, the blank
    // cell at 2 cuts off the paint at 3, so the length stays 2.
    const struct {
        const char* name;
        std::vector<int> line;
        int from;
        int to;
        int length;
    } cases[] = {
        {"bare span", {E, E, E, E, E}, 1, 3, 3},           {"reversed span", {E, E, E, E, E}, 3, 1, 3},
        {"paint before joins", {P, E, E, E, E}, 1, 2, 3},  {"paint after joins", {E, E, E, P, P}, 1, 2, 4},
        {"a gap before resets", {P, E, E, E, E}, 2, 3, 2}, {"a mark after ends", {E, E, B, P, E}, 0, 1, 2},
        {"paint on both sides", {P, P, E, P, E}, 2, 2, 4}, {"single cell", {E}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrokeRules::blockLength(c.line, c.from, c.to), c.length);
    }
}

}  // namespace
