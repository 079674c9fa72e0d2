/*
 * Puts single board cells through fills, marks, unmarks and item use, and checks the state they
 * end in. A cell is made with its answer, "1" for filled and "0" for empty, then moved by onUpdate
 * or opened outright by openItem. What it tells the rest of the game is read from an event log,
 * and its sounds from the calls recorded by the audio engine. Both records pile up over a test, so
 * cases that share a fixture clear the ones they count.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/services/AudioEngine.h"
#include "stage/CellStatus.h"
#include "stage/PaintMode.h"

namespace {

using boardtest::EventLog;

class BoardItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
        GameConfig::m_CellSize = 45;
        log.watch({"update_board_item", "update_paint", "update_piece"});
    }

    // The 7 passed here is the value that update_piece later carries, which the hidden piece test
    // relies on.
    BoardItem* make(const std::string& answer, const std::string& piece = "0") {
        BoardItem* item = BoardItem::create(answer, piece, PuzzleInfo(), 7, 2);
        kept.emplace_back(item);
        return item;
    }

    int effectsPlayed(const std::string& path) const {
        int played = 0;
        for (const auto& call : loom::AudioEngine::getInstance()->getCalls())
            if (call.op == loom::AudioOp::PlayEffect && call.path == path) ++played;
        return played;
    }

    TestEnvironment env;
    EventLog log;
    std::vector<loom::RefPtr<BoardItem>> kept;
};

// One call of onUpdate. A forced move is one made by an item instead of the player's own stroke.
struct Move {
    int mode;
    bool forced;
};

TEST_F(BoardItemTest, CellSequences) {
    // Each case runs its moves on a new cell. A mark and a revealed empty cell share the status
    // CELL_BLANK; what tells them apart is finished, which a mark leaves false. The first fill on
    // a mark merely takes the mark away, so mark, fill, fill raises three board events and costs
    // at most on the last. Unmarking raises none. Once a cell is finished, later moves change
    // nothing, not even a forced one.
    const struct {
        const char* name;
        const char* answer;
        std::vector<Move> moves;
        int status;
        bool finished;
        bool wrong;
        int boardItemEvents;
        int costs;
    } cases[] = {
        {"fill paints", "1", {{PAINT_FILL, false}}, CELL_PAINTED, true, false, 1, 0},
        {"fill on a mark only unmarks",
         "1",
         {{PAINT_MARK, false}, {PAINT_FILL, false}},
         CELL_EMPTY,
         false,
         false,
         2,
         0},
        {"second fill after the unmark paints",
         "1",
         {{PAINT_MARK, false}, {PAINT_FILL, false}, {PAINT_FILL, false}},
         CELL_PAINTED,
         true,
         false,
         3,
         0},
        {"a marked empty cell costs nothing on the first fill",
         "0",
         {{PAINT_MARK, false}, {PAINT_FILL, false}},
         CELL_EMPTY,
         false,
         false,
         2,
         0},
        {"and costs on the second",
         "0",
         {{PAINT_MARK, false}, {PAINT_FILL, false}, {PAINT_FILL, false}},
         CELL_BLANK,
         true,
         true,
         3,
         1},
        {"a wrong cell is final",
         "0",
         {{PAINT_FILL, false}, {PAINT_FILL, false}, {PAINT_UNMARK, false}, {PAINT_FILL, true}},
         CELL_BLANK,
         true,
         true,
         1,
         1},
        {"marking a mark raises nothing",
         "1",
         {{PAINT_MARK, false}, {PAINT_MARK, false}},
         CELL_BLANK,
         false,
         false,
         1,
         0},
        {"unmark raises nothing",
         "1",
         {{PAINT_MARK, false}, {PAINT_UNMARK, false}},
         CELL_EMPTY,
         false,
         false,
         1,
         0},
        {"an item blanks an empty cell for free", "0", {{PAINT_FILL, true}}, CELL_BLANK, true, false, 1, 0},
        {"an item paints over a mark",
         "1",
         {{PAINT_MARK, false}, {PAINT_FILL, true}},
         CELL_PAINTED,
         true,
         false,
         2,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BoardItem* item = make(c.answer);
        for (const Move& move : c.moves) item->onUpdate(move.mode, move.forced);
        EXPECT_EQ(item->getStatus(), c.status);
        EXPECT_EQ(item->finished, c.finished);
        EXPECT_EQ(item->isWrong(), c.wrong);
        EXPECT_EQ(log.count("update_board_item"), c.boardItemEvents);
        // Each wrong fill raises one update_paint with the value -1, so no cost means an empty
        // list.
        EXPECT_EQ(log.values("update_paint"), std::vector<int>(c.costs, -1));
    }
}

TEST_F(BoardItemTest, PicturesSoundsAndTheHolderPop) {
    BoardItem* painted = make("1");
    painted->onUpdate(PAINT_FILL, false);
    ASSERT_NE(painted->picture, nullptr);
    // Right after the fill the holder is at scale 0 with the picture already made, ready to grow.
    // Opening a cell skips this and sets the final scale at once.
    EXPECT_EQ(painted->holder->getScale(), 0);
    EXPECT_EQ(effectsPlayed("sound/stage/put_piece.mp3"), 1);

    BoardItem* wrong = make("0");
    wrong->onUpdate(PAINT_FILL, false);
    auto* wrongPicture = dynamic_cast<loom::Sprite*>(wrong->picture.get());
    ASSERT_NE(wrongPicture, nullptr);
    EXPECT_EQ(wrongPicture->getTexturePath(), "images/stage/square_avatar.png");
    EXPECT_EQ(effectsPlayed("sound/stage/place_wrong.mp3"), 1);
    // A revealed empty cell reports "B" and has no texture, while a painted one reports "1" and
    // has one. Callers have to expect null here.
    EXPECT_EQ(wrong->getSquareType(), "B");
    EXPECT_EQ(painted->getSquareType(), "1");
    EXPECT_NE(painted->getSquareTexture(), nullptr);
    EXPECT_EQ(wrong->getSquareTexture(), nullptr);
}

TEST_F(BoardItemTest, PaintedPictureIsTheShapeFilledAndOutlined) {
    PuzzleInfo edges;
    edges.top = EDGE_IN;
    edges.right = EDGE_OUT;
    // Built without make, since it needs edges of its own, and so it must be put into kept by
    // hand.
    BoardItem* item = BoardItem::create("1", "0", edges, 0, 3);
    kept.emplace_back(item);
    loom::Sprite* picture = item->getColored();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getContentSize(), loom::Size2(84, 84));
}

TEST_F(BoardItemTest, HiddenPieceSpeaksOnlyWhenPainted) {
    const struct {
        const char* name;
        std::vector<Move> moves;
        bool opened;
        // The number of update_piece events, each expected to carry the 7 from make. Whether a
        // fill or an item paints the cell makes no difference, but marking or opening it stays
        // silent.
        int pieces;
    } cases[] = {
        {"painted by a fill", {{PAINT_FILL, false}}, false, 1},
        {"painted by an item", {{PAINT_FILL, true}}, false, 1},
        {"only marked", {{PAINT_MARK, false}}, false, 0},
        {"opened by the definition", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BoardItem* item = make("1", "1");
        if (c.opened) item->openItem();
        for (const Move& move : c.moves) item->onUpdate(move.mode, move.forced);
        EXPECT_EQ(log.values("update_piece"), std::vector<int>(c.pieces, 7));
    }
}

TEST_F(BoardItemTest, OpeningShowsTheTruthAtOnceWithoutEvents) {
    const struct {
        const char* answer;
        int status;
        bool usableRandomView;
    } cases[] = {{"1", CELL_PAINTED, false}, {"0", CELL_BLANK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        log.clear();
        // Cleared for each case, because the check at the end expects no audio call at all.
        loom::AudioEngine::getInstance()->clearCalls();
        BoardItem* item = make(c.answer);
        // Before opening, a cell counts for the random view just when its answer is "1". Once open
        // it is out of the draw whatever its answer.
        EXPECT_EQ(item->usableRandomView(), std::string(c.answer) == "1");
        item->openItem();
        EXPECT_EQ(item->getStatus(), c.status);
        EXPECT_TRUE(item->checkFinish());
        EXPECT_EQ(item->usableRandomView(), c.usableRandomView);
        // The holder goes straight to its final scale, cell size over 51, about 0.88 here, without
        // passing through 0.
        EXPECT_FLOAT_EQ(item->holder->getScale(), 45 / 51.0f);
        EXPECT_EQ(log.count("update_board_item"), 0);
        EXPECT_TRUE(loom::AudioEngine::getInstance()->getCalls().empty());
    }
}

}  // namespace
