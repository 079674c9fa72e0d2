#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "stage/GamePanel.h"
#include "stage/InfoPanel.h"
#include "stage/MarblePanel.h"
#include "stage/PaintMode.h"
#include "stage/StagePause.h"
#include "stage/TimePanel.h"
#include "stage/TogglePanel.h"

namespace {

// A 10 x 10 step of a 20 x 20 fixture stage played with its HUD, as the stage scene holds them:
// the HUD above, the board on the sketchbook, the scene's pause and resume standing in for it.
class HudScenarioTest : public hudtest::HudFixture {
protected:
    struct Run {
        int row;
        int from;
        int to;
    };

    std::vector<Run> runsOfStep() const {
        std::vector<Run> runs;
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10;) {
                if (info->getInfo(row * 10 + column) != "1") {
                    ++column;
                    continue;
                }
                int end = column;
                while (end + 1 < 10 && info->getInfo(row * 10 + end + 1) == "1") ++end;
                runs.push_back({row, column, end});
                column = end + 1;
            }
        return runs;
    }

    SelectButton* modeButton(int index) const {
        return hud->getTogglePanel()->getModeGroup()->getButtons()[index].get();
    }
    TimePanel* clock() const { return hud->getTimePanel(); }

    loom::RefPtr<GamePanel> hud;
};

TEST_F(HudScenarioTest, ABoardWithItsHudThroughAStep) {
    lockBoardOnPause();
    makeStage(12, boardtest::readFixture("stage/board_step.json"));
    hud = GamePanel::create();
    ASSERT_NE(hud, nullptr);
    scene->addChild(hud.get());
    // Above the toggle, as the sketchbook holds it on a tall screen.
    board = BoardMain::create(info.get(), 640, 620, BoardMetrics::kBoardSize);
    ASSERT_NE(board, nullptr);
    board->setPosition(0, 400);
    scene->addChild(board.get());

    // The clock waits for the intro to end.
    seconds(1);
    EXPECT_FALSE(clock()->isRunning());
    finishIntro();
    ASSERT_EQ(log.count("game_start"), 1);
    EXPECT_TRUE(clock()->isRunning());
    EXPECT_EQ(clock()->seconds, 1) << "the intro ended 1.1 s ago";

    // Two wrong guesses cost two marbles.
    tap(0, 1);
    tap(9, 1);
    EXPECT_EQ(log.values("update_paint"), (std::vector<int>{-1, -1}));
    EXPECT_EQ(hud->getMarblePanel()->count, 3);

    // The toggle switches the board to marking and back.
    tapNode(modeButton(1));
    EXPECT_EQ(board->paintMode, PAINT_MARK);
    line({2, 8}, {7, 8});
    for (int column = 2; column <= 7; ++column) EXPECT_EQ(status(column, 8), 0) << column;
    tapNode(modeButton(0));
    EXPECT_EQ(board->paintMode, PAINT_FILL);
    EXPECT_EQ(log.values("mode_change"), (std::vector<int>{2, 1}));

    // The pause button locks the board and stops the clock until the card's resume.
    seconds(1);
    tapNode(hud->getTogglePanel()->getPauseButton());
    EXPECT_EQ(log.values("pause"), std::vector<int>{1});
    EXPECT_EQ(board->getBoardState(), BOARD_LOCKED);
    const int pausedAt = clock()->seconds;
    EXPECT_GE(pausedAt, 1);
    auto* card = dynamic_cast<StagePause*>(newestPopup());
    ASSERT_NE(card, nullptr);
    seconds(3);
    EXPECT_EQ(clock()->seconds, pausedAt);
    card->onResumeHandler();
    EXPECT_EQ(log.count("resume"), 1);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    seconds(0.5f);
    EXPECT_EQ(GameManager::getInstance()->getPopupTags().size(), 0u);

    const std::vector<Run> runs = runsOfStep();
    ASSERT_GT(runs.size(), 10u);
    for (const Run& run : runs) {
        line({run.from, run.row}, {run.to, run.row});
        seconds(0.5f);
    }
    ASSERT_EQ(log.count("stage_completed"), 1);
    EXPECT_FALSE(clock()->isRunning());
    const int finalSeconds = clock()->seconds;
    EXPECT_GT(finalSeconds, pausedAt);
    EXPECT_EQ(info->playTime, finalSeconds);
    EXPECT_EQ(hud->getMarblePanel()->count, 3);
    EXPECT_EQ(log.count("out_of_paint"), 0);

    // Nothing runs on once the step is done.
    seconds(3);
    EXPECT_EQ(clock()->seconds, finalSeconds);
}

// The stage scene builds a new board for every step and keeps the HUD; the new board paints.
TEST_F(HudScenarioTest, TheToggleShowsFillAgainOnTheNextStepsBoard) {
    makeStage(12, boardtest::readFixture("stage/board_step.json"));
    hud = GamePanel::create();
    scene->addChild(hud.get());
    hud->onUpdate();
    addBoard();
    finishIntro();
    tapNode(modeButton(1));
    ASSERT_EQ(board->paintMode, PAINT_MARK);

    // What the scene does for the next step.
    board->removeFromParent();
    info->onUpdateStep(2);
    hud->onUpdate();
    addBoard();
    finishIntro();
    EXPECT_EQ(hud->getInfoPanel()->getLabel()->getText(), "12 - B");
    EXPECT_TRUE(modeButton(0)->isSelected());
    EXPECT_FALSE(modeButton(1)->isSelected());
    EXPECT_EQ(board->paintMode, PAINT_FILL);
    EXPECT_EQ(log.values("mode_change"), std::vector<int>{2}) << "going back to fill is not announced";

    // What the toggle shows is what a stroke does.
    tapNode(modeButton(1));
    EXPECT_EQ(board->paintMode, PAINT_MARK);
}

TEST_F(HudScenarioTest, RunningOutOfMarblesPausesPlay) {
    lockBoardOnPause();
    // What the stage scene does when the last marble breaks.
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "out_of_paint", [](loom::CustomEvent*) { send("pause"); });
    makeStage(12, boardtest::readFixture("stage/board_step.json"));
    hud = GamePanel::create();
    scene->addChild(hud.get());
    addBoard();
    finishIntro();
    // Wrong guesses until the board locks.
    int wrong = 0;
    for (int row = 0; row < 10 && board->getBoardState() == BOARD_PAINTING; ++row)
        for (int column = 0; column < 10 && board->getBoardState() == BOARD_PAINTING; ++column)
            if (info->getInfo(row * 10 + column) != "1" && status(column, row) == -1) {
                tap(column, row);
                ++wrong;
            }
    EXPECT_EQ(wrong, 5);
    EXPECT_EQ(hud->getMarblePanel()->count, 0);
    EXPECT_EQ(log.count("extra_paint"), 1);
    EXPECT_EQ(log.count("out_of_paint"), 1);
    EXPECT_FALSE(clock()->isRunning());
    const int stoppedAt = clock()->seconds;

    // Three marbles bought: play and the clock go on.
    send("update_paint", 3);
    send("resume");
    EXPECT_EQ(hud->getMarblePanel()->count, 3);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
    seconds(1.1f);
    EXPECT_EQ(clock()->seconds, stoppedAt + 1);
}

}  // namespace
