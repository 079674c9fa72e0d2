/*
 * Plays the tutorial overlay against a running board, driven by taps, lines, resizes and events.
 * The overlay holds the current page and a queue of those to come; finished cells, a touch, the
 * toggle or the found piece lead to the next page or close it. Progress is read from the overlay,
 * its effect from the event log, the board's state and the static flag GameConfig::m_IsTutorial.
 * The loops that play a new board for each row remove it and the overlay before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialScriptTestSupport.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"
#include "stage/BoardInfo.h"
#include "stage/BoardState.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/CellStatus.h"
#include "stage/ClueType.h"
#include "stage/GamePanel.h"
#include "stage/PaintMode.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"
#include "stage/StageTutorial.h"
#include "stage/TogglePanel.h"

namespace {

using boardtest::quadrantDefinition;

// The first stage's steps are 3 x 3: rows "111", "101", "111".
const std::vector<std::string> kWindow = {"111", "101", "111"};

class StageTutorialTest : public scripttest::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        installScreens();
        // The jigsaw gift of stage 10 is still to be claimed.
        UserInfo::getInstance()->items[UserInfo::kJigsawGiftItem]->unlock = false;
    }

    // Null when nothing is shown, but also when the shown node is of another type; checks that the
    // screen is empty therefore ask shown() instead.
    StageTutorial* tutorial() const { return dynamic_cast<StageTutorial*>(shown()); }

    // A missing clue reads as not hinted, so only a true result proves that the clue exists.
    bool hinted(int clueType, int line) const {
        BoardInfo* clue = board->getClue(clueType, line);
        return clue && clue->hasHint();
    }

    // The second button of the mode group, whose tap sends PAINT_MARK. It is reached through the
    // HUD, so a test sets withHud before playBoard.
    SelectButton* markButton() const {
        return hud->getTogglePanel()->getModeGroup()->getButtons().at(1).get();
    }
};

// Positions are column, then row. The line from (0, 0) to (1, 0) opens cells 0 and 1, which leaves
// {0, 1, 2} short of cell 2; the tap at (2, 0) completes it. Page 2 wants {2, 5, 8}, of which cell
// 2 is then already open.
TEST_F(StageTutorialTest, FirstStepOnALandscapeScreen) {
    playBoard(1, packDefinition(1));
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, 1);
    // The queue holds only what is still to come; the page on show has left it.
    EXPECT_EQ(overlay->pages, (std::vector<int>{2, 3}));
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"516,384,390,80"});
    EXPECT_TRUE(shaded(overlay));
    EXPECT_TRUE(hinted(CLUE_ROW, 0)) << "the clue of row 0 shows its hint";
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    // Two of the three cells: the page waits.
    line({0, 0}, {1, 0});
    EXPECT_EQ(overlay->page, 1);
    tap(2, 0);
    EXPECT_EQ(overlay->page, 2);
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"826,534,80,390"});
    EXPECT_FALSE(hinted(CLUE_ROW, 0)) << "leaving a page switches its hints off";
    EXPECT_TRUE(hinted(CLUE_COLUMN, 2));
    EXPECT_EQ(overlay->cells, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(log.count("tutorial_close"), 0);
}

// The first line finishes page 1. Its cell 2 counts for page 2 as well, so the second line needs
// to add only cells 5 and 8.
TEST_F(StageTutorialTest, TheThirdPageIgnoresTheBoardAndClosesAtATap) {
    playBoard(1, packDefinition(1));
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    line({0, 0}, {2, 0});
    line({2, 1}, {2, 2});
    ASSERT_EQ(overlay->page, 3);
    EXPECT_TRUE(overlay->cellCheckBlocked);
    EXPECT_TRUE(overlay->hintsShown);

    // Cells change without a touch (as an item would open them): the page stays.
    for (int index : {3, 6, 7}) {
        // With 0, 1, 2, 5 and 8 open, these three complete the window. The page's own cells 0 and
        // 8 were open from the start, so cellCheckBlocked alone keeps the event from moving it on.
        board->getCell(index)->openItem();
        send("update_board_item");
    }
    EXPECT_EQ(shown(), overlay);
    EXPECT_EQ(overlay->page, 3);

    // This reference keeps the overlay alive once it has closed, so that the lines below can still
    // read it and call its handler.
    loom::RefPtr<StageTutorial> kept(overlay);
    tapAside();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(kept->isClosed());
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    for (const auto& clue : board->getClues()) EXPECT_FALSE(clue->hasHint());

    // Nothing more comes of the closed overlay.
    kept->onCallbackHandler();
    send("update_board_item");
    tapAside();
    EXPECT_EQ(log.count("tutorial_close"), 1);
}

// Only a mode change ends this page. Touches elsewhere are swallowed: the cell stays empty and no
// pause is logged. The tap on the mark button must do both, change the board's paint mode and
// close the overlay.
TEST_F(StageTutorialTest, TheTogglePageOfStageTwoWaitsForTheToggle) {
    withHud = true;
    playBoard(2, packDefinition(2), 2);
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"125,420,95,95"});
    loom::RefPtr<StageTutorial> kept(overlay);

    const struct {
        const char* name;
        std::function<void()> touch;
    } elsewhere[] = {
        {"a cell of the board", [this] { tap(1, 1); }},
        {"aside", [] { tapAside(); }},
        {"the pause button", [this] { tapNode(hud->getTogglePanel()->getPauseButton()); }},
    };
    for (const auto& c : elsewhere) {
        SCOPED_TRACE(c.name);
        c.touch();
        EXPECT_EQ(shown(), overlay);
        EXPECT_EQ(log.count("tutorial_close"), 0);
        EXPECT_EQ(log.count("pause"), 0);
        EXPECT_EQ(board->getCell(1, 1)->getStatus(), CELL_EMPTY);
    }

    tapNode(markButton());
    EXPECT_EQ(log.values("mode_change"), std::vector<int>{PAINT_MARK});
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_EQ(board->paintMode, PAINT_MARK) << "the toggle reached the board as well";
}

// Each resize rebuilds the page. Were an earlier page's listener for the mode change left behind,
// one tap could close twice; the count of 1 rules that out.
TEST_F(StageTutorialTest, TheTogglePageClosesOnceAfterTheScreenChanged) {
    withHud = true;
    playBoard(2, packDefinition(2), 2);
    ASSERT_NE(tutorial(), nullptr);
    resize(1136, 640);
    resize(1100, 640);
    EXPECT_EQ(holes(tutorial()), std::vector<std::string>{"125,420,95,95"});
    tapNode(markButton());
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_EQ(shown(), nullptr);
}

// Page 1 has no shade and lets touches through, yet the tutorial flag is already on. The picture
// is 5 cells wide, so (3, 3) is cell 3 x 5 + 3 = 18, while (0, 2) is cell 10 and changes nothing
// for the page.
TEST_F(StageTutorialTest, StageTenWaitsUnseenForTheHiddenPiece) {
    playBoard(10, packDefinition(10));
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(shaded(overlay));
    EXPECT_FALSE(overlay->active);
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    // Touches reach the board; another cell does not move on.
    tap(0, 2);
    EXPECT_EQ(status(0, 2), CELL_PAINTED);
    EXPECT_EQ(overlay->page, 1);

    tap(3, 3);
    EXPECT_EQ(log.count("update_piece"), 1) << "cell 18 held the piece";
    EXPECT_EQ(overlay->page, 2);
    EXPECT_TRUE(shaded(overlay));
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"436,614,550,550"});
    tapAside();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
}

// Asked pages keep their order and lose those the step lacks: {1, 7, 3} opens at 1 with {3} to
// come. When none is left, as with {0, 4}, create returns null, and callers have to expect that.
TEST_F(StageTutorialTest, PagesTheStageDoesNotHaveAreLeftOut) {
    const struct {
        const char* name;
        int stage, step;
        std::vector<int> asked;
        bool made;
        int page;
        std::vector<int> rest;
    } cases[] = {
        {"the first step's pages", 1, 1, {1, 2, 3}, true, 1, {2, 3}},
        {"a page the step lacks in between", 1, 1, {1, 7, 3}, true, 1, {3}},
        {"only the lacking pages of a step", 1, 1, {0, 4}, false, 0, {}},
        {"a stage without a tutorial", 3, 1, {1}, false, 0, {}},
        {"a step of stage 2 without one", 2, 3, {1}, false, 0, {}},
        {"stage 10, later step", 10, 2, {1, 2}, false, 0, {}},
        {"nothing asked", 1, 1, {}, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.stage, quadrantDefinition(kWindow), c.step);
        loom::RefPtr<StageTutorial> made(StageTutorial::create(c.asked));
        ASSERT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(made->page, c.page);
            EXPECT_EQ(made->pages, c.rest);
            made = nullptr;
        }
        // The test's own reference is gone by now; a frame runs before the flag is read, so that
        // anything the engine held until then can go too.
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        EXPECT_FALSE(GameConfig::m_IsTutorial) << "no overlay is left holding the flag";
    }
    GameManager::stageInfo = nullptr;
    EXPECT_EQ(StageTutorial::create({1}), nullptr) << "without a stage";
}

// The open rows start with cells 3 and 5 finished. Step 3 asks for just these on its only page, so
// no overlay appears, yet one tutorial_close is logged and play begins. Step 2 asks for them on
// page 1 and so opens at page 2. The 0 in the first row is not compared.
TEST_F(StageTutorialTest, PagesDoneBeforeTheOverlayShowsAreNotShown) {
    const struct {
        const char* name;
        std::vector<std::string> open;
        int step;
        bool shown;
        int page;
        int closes;
    } cases[] = {
        {"the only page's cells are open", {"000", "101", "000"}, 3, false, 0, 1},
        {"the first page's cells are open", {"000", "101", "000"}, 2, true, 2, 0},
        {"nothing open", {}, 2, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        playBoard(1, quadrantDefinition(kWindow, c.open), c.step);
        StageTutorial* overlay = tutorial();
        EXPECT_EQ(overlay != nullptr, c.shown);
        if (overlay) {
            EXPECT_EQ(overlay->page, c.page);
        }
        EXPECT_EQ(log.count("tutorial_close"), c.closes);
        EXPECT_EQ(GameConfig::m_IsTutorial, c.shown);
        EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
        EXPECT_EQ(log.count("game_start"), 1);
        GameManager::getInstance()->removeTutorial();
        scene->removeChild(board.get());
        log.clear();
    }
}

// Step 2 opens with a page listing cells 3 and 5. Both are skipped here, the list counts as
// finished and page 2 comes up, waiting for a touch. If they counted, no move by the player could
// finish the page.
TEST_F(StageTutorialTest, CellsBeyondTheBoardDoNotHoldThePage) {
    // A 2 x 2 picture: every step is a single cell, so cells 3 and 5 lie beyond it.
    playBoard(1, boardtest::definition(2, "1111"), 2);
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, 2);
    tapAside();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 1);
}

TEST_F(StageTutorialTest, ThePageThatClearsPopupsResumesAPausedBoard) {
    lockBoardOnPause();
    const struct {
        const char* name;
        bool quitCard;  // else the pause button's card
    } cases[] = {
        {"paused during the intro", false},
        {"the back key's quit card during the intro", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        makeStage(1, packDefinition(1), 1);
        ASSERT_NE(addBoard(), nullptr);
        placeBoard();
        seconds(0.2f);
        if (c.quitCard) {
            // As the back key opens it: on top. The card pauses play itself.
            GameManager::getInstance()->showPopup(StageQuit::create(), true);
        } else {
            send("pause", 1);
            GameManager::getInstance()->showPopup(StagePause::create(), false);
        }
        finishIntro();
        ASSERT_NE(tutorial(), nullptr);
        EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty()) << "the page took the card away";
        EXPECT_EQ(log.count("resume"), 1);
        EXPECT_EQ(board->getBoardState(), BOARD_PAINTING) << "the board is not left locked";
        tap(0, 0);
        EXPECT_EQ(status(0, 0), CELL_PAINTED);
        GameManager::getInstance()->removeTutorial();
        scene->removeChild(board.get());
    }
}

// Once a page is up, a card the player opens over it (the back key's quit card, above the shade)
// is theirs to answer: a turn of the device rebuilds the page but leaves the card and the pause.
TEST_F(StageTutorialTest, ACardOpenedOverThePageStaysWhenTheScreenChanges) {
    lockBoardOnPause();
    playBoard(1, packDefinition(1));
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->page, 1);
    log.clear();
    GameManager::getInstance()->showPopup(StageQuit::create(), true);
    // The resize has to meet a board that the card has already locked.
    seconds(0.6f);
    ASSERT_EQ(board->getBoardState(), BOARD_LOCKED);

    resize(640, 1100, true);
    EXPECT_EQ(shown(), overlay);
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"106,714,390,80"}) << "the page is rebuilt";
    const std::vector<int> tags = GameManager::getInstance()->getPopupTags();
    ASSERT_EQ(tags.size(), 1u) << "the card stays";
    auto* card = dynamic_cast<StageQuit*>(scene->getChildByTag(tags[0]));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(log.count("resume"), 0);
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED) << "play still stands for the card";

    // Only the player's answer to the card unlocks the board, and neither it nor the turn counts
    // as progress.
    card->onResumeHandler();
    seconds(0.2f);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(overlay->page, 1);
    EXPECT_EQ(log.count("tutorial_close"), 0);
}

// The changes run in sequence on one overlay, so each row starts from the screen the last one
// left. Between the portrait rows only the banner differs, which moves the hole from 714 to 604.
// The hint has to be on after every rebuild.
TEST_F(StageTutorialTest, AScreenChangeRebuildsTheCurrentPage) {
    playBoard(1, packDefinition(1));
    StageTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    const struct {
        const char* name;
        int width, height;
        bool banner;
        std::string hole;
    } cases[] = {
        {"portrait with the banner room", 640, 1100, true, "106,714,390,80"},
        {"portrait without it", 640, 1100, false, "106,604,390,80"},
        {"landscape again", 1100, 640, false, "516,384,390,80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resize(c.width, c.height, c.banner);
        EXPECT_EQ(shown(), overlay);
        EXPECT_EQ(overlay->page, 1);
        EXPECT_EQ(holes(overlay), std::vector<std::string>{c.hole});
        EXPECT_TRUE(hinted(CLUE_ROW, 0));
    }
    EXPECT_EQ(log.count("tutorial_close"), 0);
}

}  // namespace
