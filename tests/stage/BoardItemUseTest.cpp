/*
 * Plays whole item uses on a running board, from the pick to the moment the item goes back to the
 * bar. A pick is sent as an "item_use" event, touches then aim and release, and the release spends
 * the item, queues a request and starts an effect that opens cells as time passes. The tests move
 * time forward by hand with seconds and follow the board through its states: painting, aiming,
 * effect, and locked while paused. They also cover releases that do nothing, replies to the item
 * request, and a board removed while its effect runs. Tables that start several boards in one test
 * must remove each board and empty the request queue before the next.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "engine/nodes/Label.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Settings.h"
#include "foundation/TextBox.h"
#include "stage/BoardInfo.h"
#include "stage/BoardItemUse.h"
#include "stage/BoardState.h"
#include "stage/CellStatus.h"
#include "stage/ClueType.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"

namespace {

using boardtest::BoardFixture;
using boardtest::quadrantDefinition;

// Each string is a row and each 1 a cell to paint. Row 1 has none, so its clue is complete from
// the start, which the grey line case needs.
const std::vector<std::string> kSmall = {"11011", "00000", "11100", "10101", "01110"};
// Ten by ten, with rows 5 to 9 repeating rows 0 to 4. The longer lines give a broom a full second,
// enough to interrupt it halfway.
const std::vector<std::string> kWide = {"1101100111", "0000011000", "1110011100", "1010110101", "0111001110",
                                        "1101100111", "0000011000", "1110011100", "1010110101", "0111001110"};
// A stage without tutorials, hints, hidden pieces or item unlocks.
constexpr int kPlainStage = 12;
// The stage on which a free potion goes unreported.
constexpr int kPotionStage = 5;

class BoardItemUseTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        log.watch({"update_items"});
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "update_item_use", [this](loom::CustomEvent* e) {
                // The dispatcher hands over a bare pointer, so the pair is turned into text at
                // once. The first part is the column and the second the row that the effect has
                // reached, as in "5,0".
                const auto* pair = static_cast<const ItemEventPair*>(e->getUserData());
                reports.push_back(pair->first + "," + pair->second);
            });
        // Two of each item, so a test can tell an item spent (1 left) from one given back (2
        // left).
        for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind) stock(kind, 2);
    }

    // The player holds `count` of the item, unlocked, in memory and in the stored settings.
    static void stock(int kind, int count, bool unlocked = true) {
        ItemInfo& record = *UserInfo::getInstance()->items[kind];
        record.count = count;
        record.unlock = unlocked;
        loom::Settings::getInstance()->setInt("item_" + std::to_string(kind), count);
    }
    static int held(int kind) { return UserInfo::getInstance()->items[kind]->count; }

    BoardMain* smallBoard(int stage = kPlainStage) { return startBoard(stage, quadrantDefinition(kSmall)); }
    BoardMain* wideBoard() { return startBoard(kPlainStage, quadrantDefinition(kWide)); }

    // The pair is a local passed by address, so listeners have to be done with it before the
    // dispatch returns. Picking the item that is already in hand puts it down again.
    static void pick(int kind, bool free = false) {
        ItemEventPair pair{std::to_string(kind), free ? "1" : "0"};
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("item_use", &pair);
    }
    // Picks the item, aims over the cell and lets go there.
    void useAt(int kind, int column, int row) {
        // The pick comes first so that the touch aims the item. Don't call this with the item
        // already picked, as the second pick would put it down.
        pick(kind);
        input()->began(0, cellPoint(column, row));
        input()->moved(0, cellPoint(column, row));
        input()->ended(0, cellPoint(column, row));
    }

    // The item-use requests waiting in the queue, as their "item" parameter.
    static std::vector<std::string> usesQueued() {
        std::vector<std::string> items;
        // Other commands may wait in the same queue, so requests are chosen by their command.
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == "stage/postStageUseItem") items.push_back(request->getParam("item"));
        return items;
    }

    bool finished(int column, int row) const { return board->getCell(column, row)->finished; }
    int finishedCount() const {
        int count = 0;
        // Counts revealed empty cells as well as painted ones, since finished is set for both.
        for (const auto& item : board->getCells()) count += item->finished;
        return count;
    }
    // The cells of a row (or column) that are open, as a string of 'o' and '-'.
    std::string line(bool row, int index) const {
        std::string shown;
        // A row is as long as the board has columns, and a column as long as it has rows.
        const int length = row ? board->columns : board->rows;
        for (int at = 0; at < length; ++at)
            shown += (row ? finished(at, index) : finished(index, at)) ? 'o' : '-';
        return shown;
    }

    std::vector<std::string> reports;
};

TEST_F(BoardItemUseTest, EachItemOpensItsCells) {
    const struct {
        const char* name;
        int kind;
        GridCell at;
        std::vector<GridCell> opened;
    } cases[] = {
        {"potion: the cell", ITEM_POTION, {1, 2}, {{1, 2}}},
        {"row broom: the row", ITEM_ROW_BROOM, {1, 3}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {"column broom: the column", ITEM_COLUMN_BROOM, {4, 0}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"stone at the corner: rows and columns 0..2",
         ITEM_STONE,
         {0, 0},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"stone at the last column: the last three columns",
         ITEM_STONE,
         {4, 2},
         {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smallBoard();
        // Drops whatever was logged while the board started, so the counts below belong to the
        // item alone.
        log.clear();
        useAt(c.kind, c.at.column, c.at.row);
        EXPECT_EQ(board->getBoardState(), BOARD_ITEM_EFFECT);
        ASSERT_NE(board->getItemEffect(), nullptr);
        EXPECT_EQ(board->getItemEffect()->getParent(), board->getItemLayer());
        // The request is already queued at the release, while the effect still runs.
        EXPECT_EQ(usesQueued(), std::vector<std::string>{std::to_string(c.kind)});
        seconds(3);
        // The total and the list are checked together: the total shows that no cell outside the
        // list was opened.
        EXPECT_EQ(finishedCount(), static_cast<int>(c.opened.size()));
        for (const GridCell& cell : c.opened) EXPECT_TRUE(finished(cell.column, cell.row));
        EXPECT_EQ(log.count("update_paint"), 0) << "opened cells never cost a marble";
        EXPECT_EQ(log.values("item_unused"), std::vector<int>{c.kind});
        EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
        EXPECT_EQ(board->selectedItem, -1);
        EXPECT_EQ(board->getItemEffect(), nullptr);
        EXPECT_TRUE(board->getItemLayer()->getChildren().empty()) << "the effect removed itself";
        scene->removeChild(board.get());
        // usesQueued looks at the whole queue, so a request left here would be counted against the
        // next case.
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(BoardItemUseTest, EachItemIsHandedItsTargetForTheCellUnderTheFinger) {
    const struct {
        const char* name;
        int kind;
        GridCell at;
        // A broom's target lies one past the end of its line, so a row of five gives column 5,
        // where the sweep ends. The stone's target is the top left cell of its 3 by 3 block, one
        // up and one left of the finger but kept on the board. At (4, 2) column 3 would run over
        // the edge, so it becomes 2, giving (2, 1).
        GridCell target;
    } cases[] = {
        {"potion: the cell", ITEM_POTION, {1, 2}, {1, 2}},
        {"row broom: past the row's end", ITEM_ROW_BROOM, {1, 3}, {5, 3}},
        {"column broom: past the column's end", ITEM_COLUMN_BROOM, {4, 0}, {4, 5}},
        {"stone at the corner", ITEM_STONE, {0, 0}, {0, 0}},
        {"stone in the middle", ITEM_STONE, {2, 2}, {1, 1}},
        {"stone at the last column", ITEM_STONE, {4, 2}, {2, 1}},
        {"stone at the last row", ITEM_STONE, {2, 4}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smallBoard();
        EXPECT_EQ(board->getDiffTargetX(c.at.column), c.at.column) << "no item picked: the cell";
        EXPECT_EQ(board->getDiffTargetY(c.at.row), c.at.row);
        pick(c.kind);
        EXPECT_EQ(board->getDiffTargetX(c.at.column), c.target.column);
        EXPECT_EQ(board->getDiffTargetY(c.at.row), c.target.row);
        // The touches are written out because useAt would pick the item a second time and so put
        // it down.
        input()->began(0, cellPoint(c.at.column, c.at.row));
        input()->moved(0, cellPoint(c.at.column, c.at.row));
        input()->ended(0, cellPoint(c.at.column, c.at.row));
        ASSERT_NE(board->getItemEffect(), nullptr);
        EXPECT_EQ(board->getItemEffect()->targetCell, c.target) << "the effect runs on that target";
        seconds(3);
        scene->removeChild(board.get());
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(BoardItemUseTest, UseIsReportedWithThePlayAndTheItem) {
    smallBoard();
    // Set after the board has started, so the request must read the play's index when the item is
    // used.
    info->playIdx = "4711";
    useAt(ITEM_COLUMN_BROOM, 2, 2);
    ASSERT_EQ(NetworkHandler::getInstance()->queue.size(), 1u);
    const NetworkRequest* request = NetworkHandler::getInstance()->queue.front().get();
    EXPECT_EQ(request->cmd, "stage/postStageUseItem");
    EXPECT_EQ(request->getParam("playidx"), "4711");
    // The item goes out as its kind number in text.
    EXPECT_EQ(request->getParam("item"), "3");
    EXPECT_TRUE(request->offlineCapable);
}

TEST_F(BoardItemUseTest, AimingOutlinesTheTarget) {
    smallBoard();
    const int cell = GameConfig::m_CellSize;
    pick(ITEM_STONE);
    ASSERT_EQ(board->getTargetDrawing()->getShapes().size(), 1u) << "the cells are dimmed";
    input()->began(0, cellPoint(4, 4));
    input()->moved(0, cellPoint(4, 4));
    EXPECT_TRUE(board->getTargetDrawing()->getShapes().empty()) << "the dimming goes";
    ASSERT_EQ(board->getStrokeDrawing()->getShapes().size(), 1u);
    const loom::DrawShape& outline = board->getStrokeDrawing()->getShapes().front();
    // The finger is on (4, 4), the last cell, so the block is pushed back to start at (2, 2). The
    // outline begins at that cell's top left corner, with y negative downwards.
    EXPECT_EQ(outline.points.front(), loom::Vec2(2.0f * cell, -2.0f * cell));
    // A fill alpha of 0 leaves just the border, so the cells show through.
    EXPECT_EQ(outline.fill.a, 0);
    EXPECT_EQ(outline.borderWidth, 4);
    const BoardInfo* row = board->getClue(CLUE_ROW, 4);
    ASSERT_FALSE(row->labels.empty());
    EXPECT_EQ(row->labels.front()->getTextLabel()->getTextColor(), row->selectColor) << "its lines light up";
    // 30 to the right of the board is off the cells but still in the same touch, so aiming goes on
    // and the dimming returns.
    input()->moved(0, rootPoint(board->boardWidth + 30.0f, -10));
    EXPECT_EQ(board->getTargetDrawing()->getShapes().size(), 1u) << "off the cells the dimming is back";
    input()->cancelled(0, rootPoint(board->boardWidth + 30.0f, -10));
}

TEST_F(BoardItemUseTest, ReleasesThatWouldDoNothingGiveTheItemBack) {
    const struct {
        const char* name;
        int kind;
        GridCell prepared;  // a cell opened before, or none
        bool completeRow;   // row 1 of the small board has no runs, so its clue is grey
        GridCell at;
        bool offTheCells;
    } cases[] = {
        {"potion on a finished cell", ITEM_POTION, {2, 3}, false, {2, 3}, false},
        {"row broom on a grey line", ITEM_ROW_BROOM, {}, true, {2, 1}, false},
        {"stone on a block of finished cells", ITEM_STONE, {}, false, {0, 0}, false},
        {"release off the cells", ITEM_POTION, {}, false, {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smallBoard();
        // A default GridCell stands for none, and just the potion case names a cell to open first.
        if (!c.prepared.isNone()) board->getCell(c.prepared.column, c.prepared.row)->openItem();
        // The stone aimed at (0, 0) covers columns and rows 0 to 2. All nine cells must be
        // finished, because a single open one would make the release count as a use.
        if (c.kind == ITEM_STONE)
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) board->getCell(column, row)->openItem();
        ASSERT_EQ(board->getClue(CLUE_ROW, 1)->isComplete(), true);
        log.clear();
        pick(c.kind);
        input()->began(0, cellPoint(c.at.column, c.at.row));
        input()->moved(0, cellPoint(c.at.column, c.at.row));
        input()->ended(
            0, c.offTheCells ? rootPoint(board->boardWidth + 30.0f, -10) : cellPoint(c.at.column, c.at.row));
        // The item goes back to the bar through the same event that ends a real use. What sets the
        // two apart is the empty queue and the count still at 2.
        EXPECT_EQ(log.values("item_unused"), std::vector<int>{c.kind});
        EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
        EXPECT_EQ(board->getItemEffect(), nullptr);
        EXPECT_TRUE(usesQueued().empty()) << "nothing spent";
        EXPECT_EQ(held(c.kind), 2);
        scene->removeChild(board.get());
    }
}

TEST_F(BoardItemUseTest, BroomSweepsLineByLineInItsTime) {
    const struct {
        const char* name;
        bool wide;
        // The sweep takes a tenth of a second for each cell, so its length follows the board: 10
        // cells take 1.0 and 5 take 0.5.
        float sweep;
    } cases[] = {{"ten wide: one second", true, 1.0f}, {"five wide: half a second", false, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wide)
            wideBoard();
        else
            smallBoard();
        // The board's start may have reported cells too; after this the last report is sure to
        // come from the sweep.
        reports.clear();
        useAt(ITEM_ROW_BROOM, 0, 0);
        const int side = board->columns;
        std::vector<int> openedSeen;
        for (float t = 0; t < c.sweep - 0.1f; t += 0.1f) {
            seconds(0.1f);
            const std::string row = line(true, 0);
            // The index of the first closed cell, or the full length once none is left. In "ooo--"
            // it is 3: the part before it must be all open and the part after it all closed.
            const std::size_t open = row.find('-') == std::string::npos ? row.size() : row.find('-');
            EXPECT_EQ(row.substr(0, open), std::string(open, 'o')) << "cells open from the left";
            EXPECT_EQ(row.find('o', open), std::string::npos) << row << ": nothing ahead of the broom";
            openedSeen.push_back(static_cast<int>(open));
        }
        // The loop stops a little before the sweep's time, so a broom that opened its whole line
        // at once would fail here.
        EXPECT_LT(openedSeen.back(), side) << "still sweeping shortly before its time";
        EXPECT_GT(openedSeen.back(), openedSeen.front());
        seconds(0.2f);
        EXPECT_EQ(line(true, 0), std::string(side, 'o')) << "done in its time";
        // The final report is one past the last cell, "10,0" on the wide board, the same as the
        // broom's target.
        EXPECT_EQ(reports.back(), std::to_string(side) + ",0") << "the last report names the whole line";
        scene->removeChild(board.get());
        NetworkHandler::getInstance()->queue.clear();
    }
}

// This item needs no touch: the pick alone starts the effect. It opens three cells whose answer is
// "1", or as many as are left when there are fewer. When those were the last ones the step
// completes, and the item is given back with the value for no item instead of its own kind.
TEST_F(BoardItemUseTest, RandomViewOpensCellsStillToPaint) {
    const struct {
        const char* name;
        std::vector<std::string> quadrant;
        int opened;
        bool completesTheStep;
    } cases[] = {
        {"three of many", kSmall, 3, false},
        {"two left: both", {"10000", "00000", "00000", "00000", "00001"}, 2, true},
        {"one left: that one", {"00000", "00000", "00100", "00000", "00000"}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(kPlainStage, quadrantDefinition(c.quadrant));
        log.clear();
        pick(ITEM_RANDOM_VIEW);
        EXPECT_EQ(board->getBoardState(), BOARD_ITEM_EFFECT) << "no aim";
        ASSERT_NE(board->getItemEffect(), nullptr);
        EXPECT_EQ(static_cast<int>(board->getItemEffect()->getChildren().size()), c.opened)
            << "one picture a cell";
        EXPECT_EQ(usesQueued(), std::vector<std::string>{"5"});
        seconds(1.2f);
        int openedFilled = 0;
        for (const auto& item : board->getCells()) {
            // Cells the item didn't open are passed over, including the empty ones of a completed
            // step.
            if (!item->finished) continue;
            EXPECT_EQ(item->answer, "1") << "never an empty cell";
            EXPECT_EQ(item->getStatus(), CELL_PAINTED);
            ++openedFilled;
        }
        EXPECT_EQ(openedFilled, c.opened);
        // A completed step gives every item back at once.
        EXPECT_EQ(log.values("item_unused"),
                  std::vector<int>{c.completesTheStep ? boardtest::EventLog::kNone : ITEM_RANDOM_VIEW});
        EXPECT_EQ(log.count("stage_completed"), c.completesTheStep ? 1 : 0);
        scene->removeChild(board.get());
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(BoardItemUseTest, FreeUseOnTheUnlockStageIsNotReported) {
    // A use stays unreported just when three things meet: the board is in free use, the stage is
    // the potion's, and the item is the potion. Each of the other cases breaks one of them. A
    // broom on a board still in free use is reported like any other.
    const struct {
        const char* name;
        int stage;
        bool free;
        int kind;
        bool reported;
    } cases[] = {
        {"free potion on its unlock stage", kPotionStage, true, ITEM_POTION, false},
        {"free potion, then a paid broom on the same board", kPotionStage, true, ITEM_ROW_BROOM, true},
        {"potion bought on its unlock stage", kPotionStage, false, ITEM_POTION, true},
        {"potion on another stage", kPlainStage, true, ITEM_POTION, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The free cases hold no potion and have it locked, so the pick has to work on the free
        // flag alone.
        stock(ITEM_POTION, c.free ? 0 : 2, !c.free);
        smallBoard(c.stage);
        if (c.free) {
            pick(ITEM_POTION, true);
            // Leaves the potion out of hand, so that the pick inside useAt takes it up again. That
            // later pick isn't marked free; the board has to remember it.
            pick(ITEM_POTION, true);  // put down again; the board stays in free use
            ASSERT_TRUE(board->freeUse);
        }
        useAt(c.kind, 0, 3);
        ASSERT_EQ(board->getBoardState(), BOARD_ITEM_EFFECT);
        EXPECT_EQ(!usesQueued().empty(), c.reported);
        seconds(3);
        scene->removeChild(board.get());
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(BoardItemUseTest, ItemIsSpentOnceAndNeverBelowNothing) {
    // With a single potion left, taking it off twice would show as a count below 0.
    stock(ITEM_POTION, 1);
    smallBoard();
    log.clear();
    useAt(ITEM_POTION, 0, 0);
    EXPECT_EQ(held(ITEM_POTION), 0) << "spent at once, before any answer";
    EXPECT_EQ(log.count("update_items"), 1);
    seconds(3);  // the queue answers from the local store: no connection here
    // The request may already have left the queue or still be at its front, marked as done; either
    // way its answer has been dealt with.
    EXPECT_TRUE(NetworkHandler::getInstance()->queue.empty() ||
                NetworkHandler::getInstance()->queue.front()->status == REQUEST_DONE);
    // The local answer must not take a second potion off what the release already spent.
    EXPECT_EQ(held(ITEM_POTION), 0);
    // The default of -9 tells a stored 0 from a key that isn't there.
    EXPECT_EQ(loom::Settings::getInstance()->getInt("item_1", -9), 0);
}

TEST_F(BoardItemUseTest, ServerAnswerSetsTheCounts) {
    // Just a successful reply with an object under "items" changes anything. "I1" holds the potion
    // count as text, so "7" gives 7. In the other cases the 2 stocked before the call must stay
    // and no update_items is raised.
    const struct {
        const char* name;
        bool ok;
        const char* reply;
        int potions;
        int updates;
    } cases[] = {
        {"counts from the server", true, R"({"packet_status":0,"items":{"I1":"7","U1":"1"}})", 7, 1},
        {"no items in the reply", true, R"({"packet_status":0})", 2, 0},
        {"items that are not an object", true, R"({"packet_status":0,"items":"7"})", 2, 0},
        {"answered locally", false, "{}", 2, 0},
    };
    for (const auto& c : cases) {
        stock(ITEM_POTION, 2);
        log.clear();
        rapidjson::Document reply;
        reply.Parse(c.reply);
        BoardMain::onUpdateItems(c.ok, reply);
        EXPECT_EQ(held(ITEM_POTION), c.potions) << c.name;
        EXPECT_EQ(log.count("update_items"), c.updates) << c.name;
    }
}

TEST_F(BoardItemUseTest, EffectOfABoardThatIsGoneStopsQuietly) {
    wideBoard();
    useAt(ITEM_COLUMN_BROOM, 3, 0);
    seconds(0.3f);
    // This reference keeps the effect alive after its board is gone, so its state can still be
    // read at the end.
    loom::RefPtr<BoardItemUse> effect(board->getItemEffect());
    ASSERT_NE(effect, nullptr);
    log.clear();
    reports.clear();
    // About 0.3 seconds into a sweep of one second, so cells are still to come. Clearing the
    // fixture's own pointer as well lets the board really go.
    scene->removeChild(board.get());
    board = nullptr;
    seconds(2);
    EXPECT_TRUE(reports.empty()) << "no cells reported for a board that is gone";
    EXPECT_EQ(log.count("item_unused"), 0);
    EXPECT_FALSE(effect->isFinished());
    // The callback has to be empty, since calling it would reach into the board that is gone.
    EXPECT_FALSE(static_cast<bool>(effect->onComplete));
}

TEST_F(BoardItemUseTest, StepCompletedByAnItemWhileTheSceneDropsTheBoard) {
    // All the cells to paint lie in row 2, so one row broom completes the step.
    startBoard(kPlainStage, quadrantDefinition({"00000", "00000", "11111", "00000", "00000"}));
    // The stage scene replaces the board as soon as its step is complete.
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "stage_completed", [this](loom::CustomEvent*) {
            // This runs inside the board's own event, while the sweep that completed the step is
            // still being worked through. Code after that dispatch must not count on the board
            // still being there. The check keeps a second event from using the cleared pointer.
            if (board) scene->removeChild(board.get());
            board = nullptr;
        });
    useAt(ITEM_ROW_BROOM, 0, 2);
    seconds(1);
    EXPECT_EQ(log.count("stage_completed"), 1);
    EXPECT_EQ(board, nullptr);
    // Gives anything still scheduled by the effect time to run against the missing board.
    seconds(1);
}

TEST_F(BoardItemUseTest, PauseDuringAnEffectLosesNothing) {
    wideBoard();
    useAt(ITEM_ROW_BROOM, 0, 4);
    seconds(0.3f);
    // Locked partway through the sweep. A resume asks for painting, but the board has to return to
    // the effect that is still unfinished.
    board->setBoardState(BOARD_LOCKED);
    seconds(0.2f);
    board->setBoardState(BOARD_PAINTING);
    EXPECT_EQ(board->getBoardState(), BOARD_ITEM_EFFECT) << "the resume goes back to the effect";
    seconds(1);
    // The pause must not cost any cell, and the item is given back once, not again for the resume.
    EXPECT_EQ(line(true, 4), std::string(10, 'o'));
    EXPECT_EQ(log.values("item_unused"), std::vector<int>{ITEM_ROW_BROOM});
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);

    // Paused at the end of an effect: the item still goes back to the bar, and play stays paused.
    log.clear();
    useAt(ITEM_POTION, 9, 9);
    board->setBoardState(BOARD_LOCKED);
    // Long enough for the potion to finish under the lock. Its end must not switch the board to
    // painting, because the player is still paused.
    seconds(3);
    EXPECT_EQ(log.values("item_unused"), std::vector<int>{ITEM_POTION});
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
    board->setBoardState(BOARD_PAINTING);
    // With no effect and no item left, the same call now really leads to painting.
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
}

TEST_F(BoardItemUseTest, ResumeWhileAimingKeepsAiming) {
    smallBoard();
    pick(ITEM_STONE);
    board->setBoardState(BOARD_LOCKED);
    board->setBoardState(BOARD_PAINTING);
    // As with a running effect, the board turns the request for painting into the state it was
    // paused in, and the stone stays in hand.
    EXPECT_EQ(board->getBoardState(), BOARD_ITEM_AIMING);
    EXPECT_EQ(board->selectedItem, ITEM_STONE);
}

TEST_F(BoardItemUseTest, BestItem) {
    const struct {
        const char* name;
        int touchedRows;  // rows of the small board marked or painted from the top
        bool onlyPotion;
        // The answer depends on how many of the 25 cells are touched: two rows make 10, fewer than
        // half, and give 0 for no item, while three rows make 15.
        int best;
    } cases[] = {
        {"fewer than half touched", 2, false, 0},
        {"half touched, only the potion unlocked", 3, true, ITEM_POTION},
        {"everything touched", 5, false, ITEM_POTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stock stays at 2 for each kind, so in the second case it is the lock alone that
        // rules the others out.
        for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind)
            stock(kind, 2, !c.onlyPotion || kind == ITEM_POTION);
        smallBoard();
        for (int row = 0; row < c.touchedRows; ++row)
            for (int column = 0; column < 5; ++column) board->getCell(column, row)->openItem();
        // Asked ten times over, so that an answer that varied between calls would be noticed.
        for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(board->getBestItem(), c.best);
        scene->removeChild(board.get());
    }
}

}  // namespace

namespace {

// Adds nothing to its base; it gives the sound test a suite name of its own with the same board,
// stock and touch helpers.
class BoardItemSoundTest : public BoardItemUseTest {};

TEST_F(BoardItemSoundTest, EachEffectItsSoundAndBroomsStopTheirs) {
    const struct {
        const char* name;
        int kind;
        const char* sound;
        bool loops;
    } cases[] = {
        {"potion", ITEM_POTION, "sound/stage/item_potion.mp3", false},
        {"row broom", ITEM_ROW_BROOM, "sound/stage/item_broom.mp3", true},
        {"column broom", ITEM_COLUMN_BROOM, "sound/stage/item_broom.mp3", true},
        {"stone", ITEM_STONE, "sound/stage/item_stone.mp3", false},
    };
    loom::AudioEngine* audio = loom::AudioEngine::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smallBoard();
        // Cleared after the board has started, so that just the sounds of the use itself are
        // compared.
        audio->clearCalls();
        useAt(c.kind, 2, 3);
        // Each sound is kept with its loop flag, and the whole list is compared, so an extra or
        // repeated sound fails too.
        std::vector<std::pair<std::string, bool>> played;
        for (const auto& call : audio->getCalls())
            if (call.op == loom::AudioOp::PlayEffect) played.emplace_back(call.path, call.loop);
        EXPECT_EQ(played, (std::vector<std::pair<std::string, bool>>{{c.sound, c.loops}}));
        seconds(3);
        // A looping sound doesn't end by itself, so the broom has to stop it when its sweep is
        // over. The potion and the stone play theirs once and need no stop.
        if (c.loops) {
            EXPECT_EQ(audio->getPlayingEffectCount(), 0u) << "the sweep's loop ends with it";
        }
        scene->removeChild(board.get());
        NetworkHandler::getInstance()->queue.clear();
    }
}

}  // namespace
