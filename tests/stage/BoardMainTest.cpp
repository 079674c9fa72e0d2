/*
 * Drives a 5 by 5 puzzle board through simulated touches, custom events and elapsed time, then
 * checks cell statuses, board state and the events the board sent. A test builds a stage and board
 * through the shared fixture, lets the intro run out, plays, and reads the outcome from the board
 * and the event log. Table-driven tests take the board off the scene after a case, so the next one
 * starts on fresh cells. Stage settings, user items and tutorial hooks are static or singletons
 * and outlive a single board, so cases set the values they depend on before starting.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "stage/BoardCursor.h"
#include "stage/BoardCursorInfo.h"
#include "stage/BoardInfo.h"
#include "stage/BoardPiece.h"
#include "stage/BoardState.h"
#include "stage/CellStatus.h"
#include "stage/ClueType.h"
#include "stage/DragAxis.h"
#include "stage/ItemEventPair.h"
#include "stage/PaintMode.h"

namespace {

using boardtest::BoardFixture;
using boardtest::EventLog;
using boardtest::quadrantDefinition;

// Runs: rows 2 2 / none / 3 / 1 1 1 / 3; columns 1 2 / 1 1 1 / 3 / 1 1 / 1 1.
const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};
// A stage without tutorials, hints, hidden pieces or item unlocks.
constexpr int kPlainStage = 12;

// Tests layout, strokes, modes, completion and board state on the plain stage. The item event
// tests derive from it to reuse plainBoard(); gtest does not run this class's tests again for the
// derived fixture.
class BoardMainTest : public BoardFixture {
protected:
    // Returns with the intro already over, so a test can paint straight away. Tests that need to
    // look inside the intro call makeStage() and addBoard() themselves.
    BoardMain* plainBoard() { return startBoard(kPlainStage, quadrantDefinition(kQuadrant)); }

    // Solves the quadrant with one stroke per run, so no stroke crosses an empty cell and none
    // costs anything. Row 0 takes two strokes, columns 0 to 1 and 3 to 4; row 3 takes three
    // strokes of a single cell. The last stroke, row 4 columns 1 to 3, completes the step.
    void paintEveryRun() {
        for (int row = 0; row < 5; ++row) {
            int column = 0;
            while (column < 5) {
                if (kQuadrant[row][column] != '1') {
                    ++column;
                    continue;
                }
                // Ends on the last filled cell of the run, inclusive. The bound is tested before
                // the lookup, so a run touching the right edge stops at 4 without reading index 5.
                int end = column;
                while (end + 1 < 5 && kQuadrant[row][end + 1] == '1') ++end;
                line({column, row}, {end, row});
                column = end + 1;
            }
        }
    }
};

// Rows grow downwards from a top-left origin, so y is negative inside the board. Cell centres sit
// at 80 * index + 40, shifted by half a unit.
TEST_F(BoardMainTest, LaysOutCellsCluesAndBackground) {
    plainBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GameConfig::m_CellSize, 80);
    // The longest clue here has three runs and gets 40 units per number; a board without runs gets
    // 120, so the size is 120 shared among the longest clue's numbers.
    EXPECT_EQ(GameConfig::m_CellInfoSize, 40);
    EXPECT_EQ(board->boardWidth, 400);
    EXPECT_EQ(board->getLayerPosition(), loom::Vec2(168, 452));
    EXPECT_EQ(board->getPreview()->getPosition(), loom::Vec2(-148, 160));

    ASSERT_EQ(board->getCells().size(), 25u);
    BoardItem* filled = board->getCell(1, 2);
    EXPECT_EQ(filled->getPosition(), loom::Vec2(40 + 80 - 0.5f, -40 - 160 - 0.5f));
    // Filled cells are drawn above empty ones: (1, 2) is filled and (2, 1) is not.
    EXPECT_EQ(filled->getLocalZOrder(), 1);
    EXPECT_EQ(board->getCell(2, 1)->getLocalZOrder(), 0);

    ASSERT_EQ(board->getClues().size(), 10u);
    BoardInfo* column = board->getClue(CLUE_COLUMN, 2);
    EXPECT_EQ(column->getTag(), 2);
    EXPECT_EQ(column->getPosition(), loom::Vec2(2 * 80 + 40 - 0.5f, 25));
    BoardInfo* row = board->getClue(CLUE_ROW, 3);
    // Column 2 is tagged 2, row 3 is tagged width * (row + 1) = 20. That numbering keeps row tags
    // clear of the column tags 0 to 4.
    EXPECT_EQ(row->getTag(), 5 * 4);
    EXPECT_EQ(row->getPosition(), loom::Vec2(-25, -(3 * 80 + 40) + 0.5f));

    ASSERT_EQ(board->getBoardPicture()->getChildrenCount(), 1u);
    auto* background = dynamic_cast<loom::Sprite*>(board->getBoardPicture()->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), loom::Size2(538, 538));
    EXPECT_EQ(background->getAnchorPoint(), loom::Vec2(0, 1));
    // With its top-left corner at (-132, 132) and a side of 538, the picture reaches 406, which is
    // 6 past the 400 wide board on the right and at the bottom. The wider margin on the other two
    // sides lies behind the clues.
    EXPECT_EQ(background->getPosition(), loom::Vec2(-132, 132));
    EXPECT_TRUE(background->isFlippedY());
    EXPECT_FALSE(board->getCursor()->isVisible());
}

// Steps through the intro by hand to see its middle: first no clues and no input, then clues but
// still no game_start, and only at the end a board that paints.
TEST_F(BoardMainTest, IntroLocksTheBoardUntilItEnds) {
    makeStage(kPlainStage, quadrantDefinition(kQuadrant), 3);
    addBoard();
    EXPECT_EQ(board->getBoardState(), BOARD_NOT_READY);
    EXPECT_TRUE(board->getClues().empty());
    tap(0, 0);
    EXPECT_EQ(status(0, 0), CELL_EMPTY);
    seconds(BoardMain::kIntroMoveTime + 0.05f);
    EXPECT_EQ(board->getClues().size(), 10u) << "the clues come when the letter reaches the board";
    EXPECT_EQ(log.count("game_start"), 0);
    finishIntro();
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(log.count("game_start"), 1);
    tap(0, 0);
    EXPECT_EQ(status(0, 0), CELL_PAINTED);
}

// Cells opened in the definition take their final look silently: a filled one is painted, an empty
// one turns blank and finished. Since nothing was played, listeners must hear neither a cell
// change nor a cost.
TEST_F(BoardMainTest, OpenedCellsShowAtTheIntroWithoutEvents) {
    startBoard(kPlainStage, quadrantDefinition(kQuadrant, {"10000", "01000", "00000", "00000", "00000"}));
    EXPECT_EQ(status(0, 0), CELL_PAINTED);
    EXPECT_EQ(status(1, 1), CELL_BLANK);
    EXPECT_TRUE(board->getCell(1, 1)->finished);
    EXPECT_EQ(log.count("update_board_item"), 0);
    EXPECT_EQ(log.count("update_paint"), 0);
    // A row without runs is complete (grey) from the start; the others wait.
    EXPECT_TRUE(board->getClue(CLUE_ROW, 1)->isComplete());
    EXPECT_FALSE(board->getClue(CLUE_ROW, 0)->isComplete());
    // Row 0 has four filled cells, and (0, 0) is already open, so three remain to be found.
    EXPECT_EQ(board->getClue(CLUE_ROW, 0)->openCells.size(), 3u);
}

// A stroke counts only if the release shares a row or column with the first cell; the cells passed
// on the way do not matter. From (2, 2) through row 2 and back to (2, 3), just the two cells of
// column 2 are painted. The grid is fully filled, so no wrong cell can cut a stroke short and blur
// the result.
TEST_F(BoardMainTest, StrokeAxisDecidesWhatARelease) {
    const struct {
        const char* name;
        std::vector<GridCell> path;
        std::vector<GridCell> painted;
    } cases[] = {
        {"along the row", {{2, 2}, {3, 2}, {4, 2}}, {{2, 2}, {3, 2}, {4, 2}}},
        {"off the row, released there", {{2, 2}, {3, 2}, {4, 2}, {4, 3}}, {}},
        {"back onto the column", {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}}, {{2, 2}, {2, 3}}},
        {"a diagonal", {{0, 0}, {1, 1}}, {}},
        {"up the column", {{2, 4}, {2, 3}, {2, 2}}, {{2, 4}, {2, 3}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(kPlainStage, quadrantDefinition({"11111", "11111", "11111", "11111", "11111"}));
        stroke(c.path);
        int changed = 0;
        // Counting all changed cells and then checking the expected ones proves together that
        // nothing outside the expected set changed.
        for (const auto& item : board->getCells()) changed += item->getStatus() != CELL_EMPTY;
        EXPECT_EQ(changed, static_cast<int>(c.painted.size()));
        for (const GridCell& cell : c.painted) EXPECT_NE(status(cell.column, cell.row), CELL_EMPTY);
        scene->removeChild(board.get());
    }
}

// Follows one touch through its states: no axis while it rests on its first cell, a row axis with
// cursor and badge at (2, 2), and no axis again at the diagonal (2, 3).
TEST_F(BoardMainTest, CursorFollowsTheAxisAndCountsTheBlock) {
    plainBoard();
    tap(0, 2);
    input()->began(0, cellPoint(1, 2));
    input()->moved(0, cellPoint(1, 2));
    EXPECT_FALSE(board->getCursor()->isVisible());
    input()->moved(0, cellPoint(2, 2));
    EXPECT_EQ(board->dragAxis, DRAG_ROW);
    EXPECT_TRUE(board->getCursor()->isVisible());
    // The touch spans columns 1 and 2, two cells; the block continues through the painted
    // neighbour at column 0, which makes three.
    EXPECT_EQ(board->getCursor()->getBadge()->getCount(), 3) << "painted (0,2) joins the span";
    EXPECT_EQ(board->getCursor()->getPosition(), board->getLayerPosition() +
                                                     board->getRoot()->convertToNodeSpace(cellPoint(2, 2)) +
                                                     loom::Vec2(-70, 50));
    EXPECT_EQ(board->getStrokeDrawing()->getShapes().size(), 1u);
    input()->moved(0, cellPoint(2, 3));
    EXPECT_EQ(board->dragAxis, DRAG_NONE);
    EXPECT_FALSE(board->getCursor()->isVisible());
    // Releasing while there is no axis must still clear the stroke drawing and the touch flag, or
    // the next touch would start on leftovers.
    input()->ended(0, cellPoint(2, 3));
    EXPECT_TRUE(board->getStrokeDrawing()->getShapes().empty());
    EXPECT_FALSE(board->touchActive);
}

// A cell already known to be wrong acts as a wall from both sides: the stroke paints up to column
// 2 and leaves the cells beyond it untouched. It is also not charged a second time.
TEST_F(BoardMainTest, StrokeStopsAtAWrongCell) {
    const struct {
        const char* name;
        GridCell from;
        GridCell to;
        std::vector<int> statuses;  // row 0 afterwards
    } cases[] = {
        {"left to right", {0, 0}, {4, 0}, {CELL_PAINTED, CELL_PAINTED, CELL_BLANK, CELL_EMPTY, CELL_EMPTY}},
        {"right to left", {4, 0}, {0, 0}, {CELL_EMPTY, CELL_EMPTY, CELL_BLANK, CELL_PAINTED, CELL_PAINTED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plainBoard();
        log.clear();
        tap(2, 0);
        // The tap on the empty cell (2, 0) is the one mistake of this case and costs one paint.
        // The log is not cleared afterwards, so the later count of 1 covers tap and stroke
        // together.
        EXPECT_EQ(log.values("update_paint"), std::vector<int>{-1});
        line(c.from, c.to);
        for (int column = 0; column < 5; ++column) EXPECT_EQ(status(column, 0), c.statuses[column]) << column;
        EXPECT_EQ(log.count("update_paint"), 1) << "the old wrong cell costs nothing again";
        scene->removeChild(board.get());
    }
}

// Here the mistake is made by the stroke itself: columns 0 and 1 are painted, column 2 becomes
// wrong and costs one, and the stroke ends before the filled column 3.
TEST_F(BoardMainTest, StrokeThroughAnEmptyCellStopsAfterIt) {
    plainBoard();
    line({0, 0}, {4, 0});
    EXPECT_EQ(status(0, 0), CELL_PAINTED);
    EXPECT_EQ(status(1, 0), CELL_PAINTED);
    EXPECT_TRUE(board->getCell(2, 0)->isWrong());
    EXPECT_EQ(status(3, 0), CELL_EMPTY);
    EXPECT_EQ(log.values("update_paint"), std::vector<int>{-1});
}

// The first cell decides for the whole stroke: starting on an empty cell marks, starting on a
// marked one unmarks. Cells already in the wanted state are passed over and send no event.
TEST_F(BoardMainTest, MarkStrokesMarkOrUnmarkByTheirFirstCell) {
    plainBoard();
    sendMode(PAINT_MARK);
    line({0, 1}, {4, 1});
    for (int column = 0; column < 5; ++column) EXPECT_EQ(status(column, 1), CELL_BLANK);
    // In mark mode the badge shows no count; -1 stands for that mode and 0 for fill mode without a
    // stroke.
    EXPECT_EQ(board->getCursor()->getBadge()->getCount(), -1);
    line({0, 1}, {2, 1});
    const std::vector<int> afterUnmark = {CELL_EMPTY, CELL_EMPTY, CELL_EMPTY, CELL_BLANK, CELL_BLANK};
    for (int column = 0; column < 5; ++column) EXPECT_EQ(status(column, 1), afterUnmark[column]);
    log.clear();
    line({1, 1}, {4, 1});
    for (int column = 1; column < 5; ++column) EXPECT_EQ(status(column, 1), CELL_BLANK);
    // Of columns 1 to 4, the first two had been unmarked and change, while 3 and 4 still carry
    // their marks, hence two events.
    EXPECT_EQ(log.count("update_board_item"), 2) << "marked cells stay quiet";

    sendMode(PAINT_FILL);
    EXPECT_EQ(board->getCursor()->getBadge()->getCount(), 0);
    // In fill mode a tap on a marked cell only takes the mark away, free of charge. It needs a
    // second tap to try the cell, which is empty and so turns wrong. Marked and wrong cells share
    // CELL_BLANK; isWrong() tells them apart.
    tap(3, 1);
    EXPECT_EQ(status(3, 1), CELL_EMPTY);
    EXPECT_EQ(log.count("update_paint"), 0);
    tap(3, 1);
    EXPECT_TRUE(board->getCell(3, 1)->isWrong());
    EXPECT_EQ(log.count("update_paint"), 1);
}

// The mark stroke leaves (1, 1) as the cell a stroke last began on. If that cell were kept when a
// touch starts on the clues, releasing on (1, 1) would look like a tap there and remove the mark.
TEST_F(BoardMainTest, TouchBegunOnTheCluesStartsNoStroke) {
    plainBoard();
    sendMode(PAINT_MARK);
    tap(1, 1);
    ASSERT_EQ(status(1, 1), CELL_BLANK);
    sendMode(PAINT_FILL);
    log.clear();
    // Down on row 1's clue numbers, up on the cell the last stroke began on.
    input()->began(0, rootPoint(-40, -120));
    input()->ended(0, cellPoint(1, 1));
    EXPECT_EQ(status(1, 1), CELL_BLANK);
    EXPECT_EQ(log.count("update_board_item"), 0);
    EXPECT_TRUE(board->strokeCell.isNone());
}

// At x -200 the touch is beyond the clue area, so it is never taken up, and its release over a
// filled cell must not count as a tap.
TEST_F(BoardMainTest, TouchesOutsideTheBoardAreIgnored) {
    plainBoard();
    input()->began(0, rootPoint(-200, -40));
    EXPECT_FALSE(board->touchActive);
    input()->ended(0, cellPoint(0, 0));
    EXPECT_EQ(status(0, 0), CELL_EMPTY);
}

// Cancelling must drop the whole stroke, unlike a release, which would paint or cost. The column
// case ends on the empty cell (0, 4), so a cancel handled as a release would show up as a charge
// too.
TEST_F(BoardMainTest, CancelledTouchPaintsNothing) {
    const struct {
        const char* name;
        std::vector<GridCell> path;
    } cases[] = {
        {"a tap", {{0, 0}}},
        {"along a row", {{0, 0}, {1, 0}, {2, 0}}},
        {"down a column over an empty cell", {{0, 2}, {0, 3}, {0, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plainBoard();
        log.clear();
        input()->began(0, cellPoint(c.path.front().column, c.path.front().row));
        for (const GridCell& cell : c.path) input()->moved(0, cellPoint(cell.column, cell.row));
        input()->cancelled(0, cellPoint(c.path.back().column, c.path.back().row));
        for (const GridCell& cell : c.path) EXPECT_EQ(status(cell.column, cell.row), CELL_EMPTY);
        EXPECT_EQ(log.count("update_board_item"), 0);
        EXPECT_EQ(log.count("update_paint"), 0);
        EXPECT_FALSE(board->touchActive);
        EXPECT_FALSE(board->getCursor()->isVisible());
        EXPECT_TRUE(board->getStrokeDrawing()->getShapes().empty());
        tap(0, 0);
        EXPECT_EQ(status(0, 0), CELL_PAINTED) << "the next touch plays as usual";
        scene->removeChild(board.get());
    }
}

// An event without data or with an unknown value leaves the mode as it was. A valid one sets
// paintMode and toggleMode together.
TEST_F(BoardMainTest, ModeChangeNeedsAKnownMode) {
    plainBoard();
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("mode_change", nullptr);
    sendMode(7);
    EXPECT_EQ(board->paintMode, PAINT_FILL);
    sendMode(PAINT_MARK);
    EXPECT_EQ(board->paintMode, PAINT_MARK);
    EXPECT_EQ(board->toggleMode, PAINT_MARK);
}

// Completion is final: unlike a pause, it cannot be lifted by setBoardState(), and calling
// stageComplete() again raises no second event.
TEST_F(BoardMainTest, CompletedStepIsRecordedOnceAndStaysLocked) {
    plainBoard();
    paintEveryRun();
    EXPECT_EQ(log.count("stage_completed"), 1);
    // One item_unused event goes out on completion, and it names no item.
    EXPECT_EQ(log.values("item_unused"), std::vector<int>{EventLog::kNone});
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
    // The result lists the cells row by row, 1 for filled and B for empty: 11B11, BBBBB, 111BB,
    // 1B1B1, B111B. Empty cells are written as B even though nobody marked them, and they stay
    // CELL_EMPTY on the board.
    EXPECT_EQ(info->stepResults[0], "11B11BBBBB111BB1B1B1B111B");
    for (const auto& clue : board->getClues()) EXPECT_TRUE(clue->isComplete());
    EXPECT_EQ(log.count("update_paint"), 0);

    board->setBoardState(BOARD_PAINTING);
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
    tap(0, 1);
    EXPECT_EQ(status(0, 1), CELL_EMPTY);
    board->stageComplete();
    EXPECT_EQ(log.count("stage_completed"), 1);
}

// Painting (2, 0) finishes the step, so the stroke must end there. Running on to column 3 would
// make a wrong cell and charge the player after the win.
TEST_F(BoardMainTest, StrokeEndsWhenItCompletesTheStep) {
    // The stroke that paints the last filled cell runs on over empty ones.
    startBoard(kPlainStage, quadrantDefinition({"11100", "00000", "00000", "00000", "00000"}));
    tap(0, 0);
    tap(1, 0);
    line({2, 0}, {4, 0});
    EXPECT_EQ(log.count("stage_completed"), 1);
    EXPECT_EQ(status(3, 0), CELL_EMPTY);
    EXPECT_EQ(log.count("update_paint"), 0);
}

// When nothing is left to paint, the step completes during the intro and play never starts, so
// there is no game_start.
TEST_F(BoardMainTest, StepCompleteAtTheIntroIsRaisedOnceAndNeverUnlocks) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> open;
    } cases[] = {
        {"every filled cell opened", kQuadrant, kQuadrant},
        {"an empty quadrant", {"00000", "00000", "00000", "00000", "00000"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before startBoard(), because completion is already raised inside it.
        log.clear();
        startBoard(kPlainStage, quadrantDefinition(c.rows, c.open));
        EXPECT_EQ(log.count("stage_completed"), 1);
        EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
        EXPECT_EQ(log.count("game_start"), 0);
        board->setBoardState(BOARD_PAINTING);
        EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
        scene->removeChild(board.get());
    }
    // Depends on the empty quadrant being the last case, as the static size keeps the value of the
    // latest board: 120 / 1 = 120.
    EXPECT_EQ(GameConfig::m_CellInfoSize, 120) << "no runs anywhere counts as one";
}

// A lock set from outside on an unfinished board is a pause, and setting BOARD_PAINTING lifts it.
TEST_F(BoardMainTest, PauseAndResumeComeFromTheScene) {
    plainBoard();
    board->setBoardState(BOARD_LOCKED);
    tap(0, 0);
    EXPECT_EQ(status(0, 0), CELL_EMPTY);
    board->setBoardState(BOARD_PAINTING);
    tap(0, 0);
    EXPECT_EQ(status(0, 0), CELL_PAINTED);
}

// State requests made during the intro are remembered, not applied at once. A resume must not open
// the board early, and a pause must survive the intro's end, where the board would otherwise start
// painting. The intro itself still finishes in all three cases, with its clues and one game_start.
TEST_F(BoardMainTest, PauseAndResumeDuringTheIntroWaitForItsEnd) {
    const struct {
        const char* name;
        bool pause;
        bool resume;
        int stateAfterIntro;
    } cases[] = {
        {"resumed before the letter lands", false, true, BOARD_PAINTING},
        {"paused and resumed", true, true, BOARD_PAINTING},
        {"paused through the intro", true, false, BOARD_LOCKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        makeStage(kPlainStage, quadrantDefinition(kQuadrant));
        addBoard();
        frames(2);
        if (c.pause) board->setBoardState(BOARD_LOCKED);
        if (c.resume) board->setBoardState(BOARD_PAINTING);
        EXPECT_NE(board->getBoardState(), BOARD_PAINTING) << "no play before the intro ends";
        tap(0, 0);
        EXPECT_EQ(status(0, 0), CELL_EMPTY);
        finishIntro();
        EXPECT_EQ(board->getClues().size(), 10u);
        EXPECT_EQ(log.count("game_start"), 1);
        EXPECT_EQ(board->getBoardState(), c.stateAfterIntro);
        board->setBoardState(BOARD_PAINTING);
        tap(0, 0);
        EXPECT_EQ(status(0, 0), CELL_PAINTED);
        scene->removeChild(board.get());
    }
}

TEST_F(BoardMainTest, PreviewShowsThePaintedCells) {
    plainBoard();
    line({0, 2}, {2, 2});
    const auto& squares = board->getPreview()->getChildren();
    ASSERT_EQ(squares.size(), 3u);
    // Five cells share 42 units, 8.4 per cell; divided by 50 that gives a scale of 0.168.
    EXPECT_FLOAT_EQ(squares[0]->getScale(), 42.0f / 5 / 50);
    const loom::Vec2 expected = BoardMetrics::previewSquare(1, 2, 5, 5);
    // Squares are added in painting order, so index 1 is the second cell of the stroke, (1, 2).
    EXPECT_EQ(squares[1]->getPosition(), expected);
}

// The same tap is made on both stages, so the stage number alone decides whether a piece is found.
// The tapped cell is the only filled one, so the tap completes the step as well, and the pop-up
// must still play out and go.
TEST_F(BoardMainTest, FoundPiecePopsUpOnStageTen) {
    // Local cell 18 is column 3 of row 3.
    const std::vector<std::string> rows = {"00000", "00000", "00000", "00010", "00000"};
    const struct {
        int stage;
        int pieces;
    } cases[] = {{10, 1}, {kPlainStage, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        log.clear();
        startBoard(c.stage, quadrantDefinition(rows));
        tap(3, 3);
        // The parentheses matter: they build a list of c.pieces copies of 18, which is empty for
        // the plain stage. Braces would build the two-element list {c.pieces, 18}.
        EXPECT_EQ(log.values("update_piece"), std::vector<int>(c.pieces, 18));
        EXPECT_EQ(info->pieceCount, c.pieces);
        int popUps = 0;
        for (loom::Node* child : board->getTargetDrawing()->getChildren())
            if (dynamic_cast<BoardPiece*>(child)) {
                ++popUps;
                EXPECT_EQ(child->getPosition(), loom::Vec2(279, -280));
            }
        EXPECT_EQ(popUps, c.pieces);
        seconds(1.6f);
        EXPECT_EQ(board->getTargetDrawing()->getChildrenCount(), 0u) << "the pop-up removes itself";
        scene->removeChild(board.get());
    }
}

// Destroying an older board must not clear m_Self once a newer one has taken it over; destroying
// the newest leaves it null.
TEST_F(BoardMainTest, SelfIsTheNewestLivingBoard) {
    makeStage(kPlainStage, quadrantDefinition(kQuadrant));
    loom::RefPtr<BoardMain> first = BoardMain::create(info.get(), 640, 620, 457);
    EXPECT_EQ(BoardMain::m_Self, first.get());
    loom::RefPtr<BoardMain> second = BoardMain::create(info.get(), 640, 620, 457);
    EXPECT_EQ(BoardMain::m_Self, second.get());
    // The autorelease pool still holds both boards after create(). Without the drain, dropping the
    // references would destroy neither at that moment.
    loom::AutoreleasePool::current().drain();
    first = nullptr;
    EXPECT_EQ(BoardMain::m_Self, second.get());
    second = nullptr;
    EXPECT_EQ(BoardMain::m_Self, nullptr);
}

// create() returns null instead of a half-built board for missing stage info, a definition without
// cells, and a last size argument of 0.
TEST_F(BoardMainTest, NoBoardWithoutCells) {
    EXPECT_EQ(BoardMain::create(nullptr, 640, 620, 457), nullptr);
    makeStage(kPlainStage, "{\"colorinfo\":\"1111\"}");
    ASSERT_EQ(info->half, 0);
    EXPECT_EQ(BoardMain::create(info.get(), 640, 620, 457), nullptr);
    makeStage(kPlainStage, quadrantDefinition(kQuadrant));
    EXPECT_EQ(BoardMain::create(info.get(), 640, 620, 0), nullptr);
}

// ------------------------------------------------------------------------------------- hints

class BoardHintTest : public BoardFixture {
protected:
    // Counts the clues showing a hint, rows and columns together.
    int hinted() const {
        int count = 0;
        for (const auto& clue : board->getClues()) count += clue->hasHint();
        return count;
    }
    // Sends the event a changed cell sends, which restarts the hint timer without touching any
    // cell.
    static void boardChanged() {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_board_item",
                                                                                 nullptr);
    }
};

// Each change before the hint restarts the three seconds. With changes at 1.0 and 2.5 the hint is
// due at 5.5: the test finds nothing at 5.2 and the hint at 5.6. Once shown, later changes neither
// remove nor repeat it.
TEST_F(BoardHintTest, HintShowsThreeSecondsAfterTheLastChange) {
    const struct {
        const char* name;
        std::vector<float> changesAt;  // seconds after the intro
        float shownAt;
    } cases[] = {
        {"no change", {}, 3.0f},
        {"one change", {2.0f}, 5.0f},
        {"two changes", {1.0f, 2.5f}, 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(2, quadrantDefinition(kQuadrant));
        float now = 0;
        for (float at : c.changesAt) {
            seconds(at - now);
            now = at;
            boardChanged();
        }
        // The intro ended a few frames before the clock here started.
        seconds(c.shownAt - now - 0.3f);
        EXPECT_EQ(hinted(), 0);
        EXPECT_FALSE(board->hintShown);
        seconds(0.4f);
        EXPECT_TRUE(board->hintShown);
        EXPECT_EQ(hinted(), 4);
        for (int line : {1, 2}) {
            EXPECT_TRUE(board->getClue(CLUE_ROW, line)->hasHint());
            EXPECT_TRUE(board->getClue(CLUE_COLUMN, line)->hasHint());
        }
        boardChanged();
        seconds(4);
        EXPECT_EQ(hinted(), 4);
        scene->removeChild(board.get());
    }
}

TEST_F(BoardHintTest, LaterStagesHaveNoHintTimer) {
    startBoard(4, quadrantDefinition(kQuadrant));
    seconds(4);
    EXPECT_FALSE(board->hintShown);
    EXPECT_EQ(hinted(), 0);
}

// The timer still runs out on a locked board and counts as used, but no clue gets a hint.
TEST_F(BoardHintTest, LockedBoardShowsNoHint) {
    startBoard(3, quadrantDefinition(kQuadrant));
    board->setBoardState(BOARD_LOCKED);
    seconds(3.2f);
    EXPECT_TRUE(board->hintShown);
    EXPECT_EQ(hinted(), 0);
}

// ------------------------------------------------------------------------------------- tutorials

class BoardTutorialTest : public BoardFixture {
protected:
    // The hooks are static and capture this fixture, so they are usable only while it lives. They
    // record what was asked for and return an empty node, since null would mean there is no
    // tutorial to show.
    void registerHooks() {
        BoardTutorialHooks::stageTutorial = [this](const std::vector<int>& pages) -> loom::Node* {
            stagePages.push_back(pages);
            return loom::Node::create();
        };
        BoardTutorialHooks::itemTutorial = [this](int kind) -> loom::Node* {
            itemKinds.push_back(kind);
            return loom::Node::create();
        };
    }
    std::vector<std::vector<int>> stagePages;
    std::vector<int> itemKinds;
};

TEST_F(BoardTutorialTest, StageTutorialPagesThroughTheHook) {
    registerHooks();
    startBoard(1, quadrantDefinition(kQuadrant));
    EXPECT_EQ(stagePages, (std::vector<std::vector<int>>{{1, 2, 3}}));
    EXPECT_NE(scene->getChildByTag(5000), nullptr);
    // A stage tutorial does not hold back game_start, while an item tutorial does.
    EXPECT_EQ(log.count("game_start"), 1);
}

// The check runs by itself at the end of the intro and again on demand. The first tutorial and the
// recorded pages are removed in between, so the second check is judged on its own and must ask for
// the same pages.
TEST_F(BoardTutorialTest, TheTutorialCheckOpensThePagesOfItsStageAndStep) {
    const struct {
        const char* name;
        int stage;
        int step;
        bool jigsawGiftClaimed;
        std::vector<std::vector<int>> asked;
    } cases[] = {
        {"first stage, first step", 1, 1, false, {{1, 2, 3}}},
        {"first stage, second step", 1, 2, false, {{1, 2}}},
        {"first stage, last step", 1, 4, false, {{1}}},
        {"second stage, second step", 2, 2, false, {{1}}},
        {"second stage, third step", 2, 3, false, {}},
        {"stage 10 with the gift unclaimed", 10, 1, false, {{1, 2}}},
        {"stage 10 with the gift claimed", 10, 1, true, {}},
        {"a later stage", kPlainStage, 1, false, {}},
    };
    registerHooks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stagePages.clear();
        // Set for every case, because the user's items are shared and would carry the previous
        // case's value over.
        UserInfo::getInstance()->items[UserInfo::kJigsawGiftItem]->unlock = c.jigsawGiftClaimed;
        startBoard(c.stage, quadrantDefinition(kQuadrant), c.step);
        EXPECT_EQ(stagePages, c.asked) << "the intro's end checks";
        GameManager::getInstance()->removeTutorial();
        stagePages.clear();
        board->onTutorialCheck();
        EXPECT_EQ(stagePages, c.asked) << "checked again, the same pages";
        EXPECT_EQ(scene->getChildByTag(GameManager::kTutorialTag) != nullptr, !c.asked.empty());
        GameManager::getInstance()->removeTutorial();
        scene->removeChild(board.get());
    }
}

// The item tutorial needs all of these: the item's unlock stage, its first step, an item still
// locked, and a registered hook. If one is missing, play starts directly, so an absent hook cannot
// leave the board waiting.
TEST_F(BoardTutorialTest, ItemTutorialOnTheUnlockStage) {
    const struct {
        const char* name;
        int stage;
        int step;
        bool hooks;
        bool potionUnlocked;
        std::vector<int> kinds;
        int gameStarts;
    } cases[] = {
        {"potion stage, first step", 5, 1, true, false, {1}, 0},
        {"potion stage, later step", 5, 2, true, false, {}, 1},
        {"potion already unlocked", 5, 1, true, true, {}, 1},
        {"no tutorial code yet", 5, 1, false, false, {}, 1},
        {"no item on this stage", kPlainStage, 1, true, false, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        itemKinds.clear();
        // Hooks from the previous case must go first, or the case without hooks would still find
        // them.
        BoardTutorialHooks::clear();
        if (c.hooks) registerHooks();
        UserInfo::getInstance()->items[1]->unlock = c.potionUnlocked;
        startBoard(c.stage, quadrantDefinition(kQuadrant), c.step);
        EXPECT_EQ(itemKinds, c.kinds);
        EXPECT_EQ(log.count("game_start"), c.gameStarts);
        scene->removeChild(board.get());
    }
}

// ------------------------------------------------------------------------------------- items

class BoardItemEventTest : public BoardMainTest {
protected:
    // The pair lives on this stack frame and is passed by address, so listeners may read it only
    // during the dispatch.
    static void send(const char* name, const std::string& first, const std::string& second) {
        ItemEventPair pair{first, second};
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &pair);
    }
};

// The first string is the item, the second tells whether the use is free. Another item replaces
// the selection, while the same item again cancels it, even with a different second string. Text
// that is no number and unknown items change nothing.
TEST_F(BoardItemEventTest, ItemUseSelectsAndDeselects) {
    plainBoard();
    std::vector<std::string> seenByOthers;
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "item_use", [&](loom::CustomEvent* e) {
            seenByOthers.push_back(static_cast<const ItemEventPair*>(e->getUserData())->first);
        });
    send("item_use", "2", "0");
    EXPECT_EQ(board->getBoardState(), BOARD_ITEM_AIMING);
    EXPECT_EQ(board->selectedItem, 2);
    EXPECT_FALSE(board->freeUse);
    EXPECT_EQ(board->getTargetDrawing()->getShapes().size(), 1u) << "the cells are dimmed";
    EXPECT_FALSE(board->getCursor()->getBadge()->isVisible());
    send("item_use", "1", "1");
    EXPECT_EQ(board->selectedItem, 1);
    EXPECT_TRUE(board->freeUse);
    send("item_use", "1", "0");
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(board->selectedItem, -1);
    EXPECT_TRUE(board->getTargetDrawing()->getShapes().empty());
    EXPECT_TRUE(board->getCursor()->getBadge()->isVisible());
    // The board does not swallow the event: another listener gets all three uses, including the
    // one that deselects.
    EXPECT_EQ(seenByOthers, (std::vector<std::string>{"2", "1", "1"}));
    send("item_use", "x", "0");
    send("item_use", "9", "0");
    EXPECT_EQ(board->selectedItem, -1);
}

TEST_F(BoardItemEventTest, ReleaseOffTheCellsWhileAimingGivesTheItemBack) {
    plainBoard();
    send("item_use", "4", "0");
    input()->began(0, cellPoint(1, 1));
    input()->moved(0, cellPoint(1, 1));
    // boardWidth + 20 is 420, just past the right edge, so there is no target cell. The item goes
    // back through item_unused and painting resumes.
    input()->ended(0, rootPoint(board->boardWidth + 20.0f, -10));
    EXPECT_EQ(log.values("item_unused"), std::vector<int>{4});
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(status(1, 1), CELL_EMPTY);
}

// The finger is still over a valid cell here, yet a cancel must not use the item up.
TEST_F(BoardItemEventTest, CancelledTouchWhileAimingGivesTheItemBack) {
    plainBoard();
    send("item_use", "1", "0");
    input()->began(0, cellPoint(1, 1));
    input()->cancelled(0, cellPoint(1, 1));
    EXPECT_EQ(log.values("item_unused"), std::vector<int>{1});
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(status(1, 1), CELL_EMPTY);
}

// For the brooms the coordinate along the sweep is an exclusive end: column 3 opens columns 0 to
// 2, and row 5 is valid although the last row is 4, as it sweeps all five. For the potion it is
// the target cell itself, so 6 lies outside and opens nothing.
TEST_F(BoardItemEventTest, ItemEffectOpensCells) {
    const struct {
        const char* name;
        int item;
        std::string column;
        std::string row;
        std::vector<GridCell> opened;
    } cases[] = {
        {"row broom sweeps the cells before it", 2, "3", "2", {{0, 2}, {1, 2}, {2, 2}}},
        {"column broom, the whole column", 3, "0", "5", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"stone at the corner keeps inside the board", 4, "3", "3", {{3, 3}, {4, 3}, {3, 4}, {4, 4}}},
        {"potion", 1, "1", "4", {{1, 4}}},
        {"outside the board", 1, "6", "0", {}},
        {"negative", 1, "-1", "0", {}},
        {"not a number", 1, "a", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plainBoard();
        log.clear();
        // Puts the board straight into the effect state, skipping selection and aiming, so only
        // the handling of update_item_use is tested.
        board->selectedItem = c.item;
        board->setBoardState(BOARD_ITEM_EFFECT);
        send("update_item_use", c.column, c.row);
        int changed = 0;
        // Counts finished rather than a status, because opened cells end up painted or blank
        // depending on the quadrant; column 0 holds both kinds.
        for (const auto& item : board->getCells()) changed += item->finished;
        EXPECT_EQ(changed, static_cast<int>(c.opened.size()));
        for (const GridCell& cell : c.opened) EXPECT_TRUE(board->getCell(cell.column, cell.row)->finished);
        EXPECT_EQ(log.count("update_paint"), 0) << "opened cells never cost";
        scene->removeChild(board.get());
    }
}

// A selected item is not enough: outside BOARD_ITEM_EFFECT the event must open nothing.
TEST_F(BoardItemEventTest, ItemEffectIgnoredWhilePainting) {
    plainBoard();
    board->selectedItem = 1;
    send("update_item_use", "0", "0");
    EXPECT_EQ(status(0, 0), CELL_EMPTY);
}

}  // namespace
