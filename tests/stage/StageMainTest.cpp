/*
 * Plays whole stages through the real scene, with probe cards standing in for the notices, offers
 * and result cards. A test opens a stage, paints or sends events, lets the delays run out, then
 * answers the card that came up and checks what the layer did to the board, clock, music, stage
 * data and next load. Many tests run a table of cases on one fixture, so popups, recorded cards
 * and logs left by one case must be cleared before the next is counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageSceneTestSupport.h"
#include "core/NetworkHandler.h"
#include "core/PopupType.h"
#include "engine/nodes/ParticleSystem.h"
#include "stage/BoardState.h"
#include "stage/CellStatus.h"
#include "stage/PaintMode.h"
#include "stage/FailReason.h"
#include "stage/MarblePanel.h"
#include "stage/StageKeep.h"
#include "stage/StageLayout.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"
#include "stage/TimePanel.h"

namespace {

using stagescene::CardProbe;
using stagescene::StageSceneFixture;

const std::vector<std::string> kRows = {"1100", "0110", "0011", "1001"};
constexpr int kStage = 12;

// Gives the expected number of preview squares from the recorded step result, where '1' stands for
// a painted cell as in StageLayout::previewSquares().
int paintedIn(const std::string& result) {
    int count = 0;
    for (char c : result) count += c == '1' ? 1 : 0;
    return count;
}

// Painted squares of the preview group of a step in the frame; -1 without the group.
int previewSquares(StageMain* layer, int step) {
    // Groups are found by tag, 103 for step 3. A group that exists but has no squares gives 0,
    // which keeps it apart from a step that has no group yet.
    loom::Node* group = layer->getFrame()->getChildByTag(100 + step);
    return group ? static_cast<int>(group->getChildrenCount()) : -1;
}

// Gives the tags in child order, so the comparisons also fix the order in which the tabs were
// added.
std::vector<int> tabs(StageMain* layer) {
    std::vector<int> steps;
    for (loom::Node* tab : layer->getTabHolder()->getChildren()) steps.push_back(tab->getTag());
    return steps;
}

// Looks at direct children only and keeps their order, which lets a test tell the first particle
// burst from the second.
template <typename T>
std::vector<T*> childrenOf(loom::Node* parent) {
    std::vector<T*> found;
    for (loom::Node* child : parent->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// Sees just the popups still attached to the running scene, so an empty list after a wait means
// the card has really gone.
template <typename T>
std::vector<T*> popupsOnScene() {
    return childrenOf<T>(loom::Director::getInstance()->getRunningScene());
}

class StageMainTest : public StageSceneFixture {
protected:
    // Returns nothing because the fatal gtest assertions need a void function. A failed one ends
    // this helper, and the calling test goes on to its next statement.
    void open(int stage = kStage, int step = 1) {
        makeStage(stage, kRows, step);
        ASSERT_NE(openScene(), nullptr);
        ASSERT_NE(board(), nullptr);
    }
    // Clears the current step and lets its notice come up.
    void clearStep() {
        solveStep();
        waitForNotice();
    }
    // Five wrong strokes use up the marbles of a fresh step. The frame after them lets the layer
    // react before a test looks at the pause or the offer.
    void useUpMarbles() {
        paintWrong(5);
        frames(1);
    }
    SoundManager* sound() const { return SoundManager::getInstance(); }
    // Asks the audio engine itself, so the result does not rest on the SoundManager's own record
    // of what should be playing.
    bool musicPlaying() const {
        loom::AudioEngine* audio = loom::AudioEngine::getInstance();
        return audio->isBackgroundMusicPlaying();
    }
};

TEST_F(StageMainTest, TheGameManagerBuildsTheSceneWithItsMainLayerTheHudAndTheFirstBoard) {
    open();
    EXPECT_EQ(stageMain->getTag(), SceneFactory::kMainLayerTag);
    EXPECT_NE(stageMain->getPanel(), nullptr);
    EXPECT_EQ(board()->getParent(), stageMain.get());
    EXPECT_EQ(BoardMain::m_Self, board());
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
    EXPECT_EQ(tabs(stageMain.get()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(sound()->bgmType, BGM_STAGE);
    EXPECT_TRUE(musicPlaying());
    // This is the reason a stage starts with, before anything has failed. Quitting has to replace
    // it with FAIL_QUIT, which later tests look for.
    EXPECT_EQ(stageMain->failReason, FAIL_OUT_OF_PAINT);

    // Portrait with the banner: holder at (320, 671), board on the sketchbook's lower-left corner.
    const loom::Vec2 holder = stageMain->getHolder()->getPosition();
    EXPECT_EQ(holder.x, 320);
    EXPECT_EQ(holder.y, 671);
    const loom::Size2 book = stageMain->getSketchbook()->getContentSize();
    // The width is cut to a whole number before it is halved, so the division truncates just as
    // StageLayout::boardPosition() does.
    EXPECT_EQ(board()->getPosition().x, holder.x - static_cast<int>(book.width) / 2);
    EXPECT_EQ(board()->getPosition().y, holder.y - static_cast<int>(book.height) / 2);
    EXPECT_EQ(board()->getContentSize().width, book.width);
    EXPECT_EQ(board()->getContentSize().height, book.height);
    EXPECT_EQ(board()->boardSize, StageLayout::kBoardSize);
    EXPECT_EQ(EpisodeMain::m_PlayedStage, kStage) << "the map comes back to the pot just played";
}

TEST_F(StageMainTest, WithoutStageDataTheSceneIsAnEmptyStageLayer) {
    // With no stage data the scene must still come up with its main layer under the usual tag, but
    // without a board, a panel or music.
    GameManager::stageInfo = nullptr;
    GameManager::getInstance()->changeScene(SCENE_STAGE);
    frames(2);
    auto* layer = dynamic_cast<StageMain*>(
        loom::Director::getInstance()->getRunningScene()->getChildByTag(SceneFactory::kMainLayerTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBoard(), nullptr);
    EXPECT_EQ(layer->getPanel(), nullptr);
    EXPECT_FALSE(musicPlaying());
}

TEST_F(StageMainTest, ClearingAStepShowsItsNoticeTwoSecondsLaterAndClosingItBuildsTheNext) {
    const struct {
        int step;
        std::vector<int> tabsAfter;
    } cases[] = {{1, {3, 4}}, {2, {4}}, {3, {}}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Holding the old board keeps it readable after the layer has dropped it. It also keeps
        // its address taken, so the check that the next board is a different one cannot be fooled
        // by reused memory.
        loom::RefPtr<BoardMain> cleared = board();
        solveStep();
        ASSERT_TRUE(cleared->isStepCompleted());
        // Stops 0.2 seconds short of the delay and then adds 0.3, so the notice must come up
        // between 1.8 and 2.1 seconds after the step was cleared.
        seconds(StageMain::kNoticeDelay - 0.2f);
        EXPECT_TRUE(shown("StepClear").empty()) << "not before two seconds";
        seconds(0.3f);
        ASSERT_EQ(shown("StepClear").size(), 1u);
        EXPECT_EQ(shown("StepClear").front()->args[0], c.step);
        EXPECT_EQ(info->stepClearTime, info->playTime);
        EXPECT_FALSE(musicPlaying()) << "the notice pauses the music";

        // Emptied just before the notice is answered, so the single item_unused counted below
        // comes from closing it and not from the play before.
        log.clear();
        answer("StepClear");
        EXPECT_EQ(log.count("item_unused"), 1);
        EXPECT_EQ(log.values("item_unused").front(), boardtest::EventLog::kNone);
        EXPECT_EQ(info->step, c.step + 1);
        ASSERT_NE(board(), nullptr);
        EXPECT_NE(board(), cleared.get()) << "a new board for every step";
        EXPECT_EQ(board()->step, c.step + 1);
        EXPECT_EQ(cleared->getParent(), nullptr);
        EXPECT_EQ(tabs(stageMain.get()), c.tabsAfter);
        // After step 2 is closed, groups 1 and 2 hold the squares of their recorded results, while
        // step 3, now being played, has no group.
        for (int done = 1; done <= c.step; ++done)
            EXPECT_EQ(previewSquares(stageMain.get(), done), paintedIn(info->stepResults[done - 1])) << done;
        EXPECT_EQ(previewSquares(stageMain.get(), c.step + 1), -1) << "the current step shows empty";
        EXPECT_TRUE(musicPlaying());
        // The next round paints straight away, and a board takes strokes only once its intro has
        // ended.
        finishIntro();
    }
    EXPECT_EQ(made("StepClear"), 3);
}

// Starting at step 4 makes a single solved step end the stage. Nothing may be loaded at this
// point: the load waits for the answer to the StageComplete card, which the next test covers.
TEST_F(StageMainTest, ClearingTheLastStepShowsTheStageNoticeWithTwoBurstsThenTheClearedCard) {
    open(kStage, 4);
    solveStep();
    waitForNotice();
    ASSERT_EQ(shown("StageClear").size(), 1u);
    EXPECT_EQ(made("StepClear"), 0);
    const std::vector<loom::ParticleSystem*> bursts = childrenOf<loom::ParticleSystem>(stageMain.get());
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->getFile(), "particle/particle_texture_001.plist");
    EXPECT_EQ(bursts[1]->getFile(), "particle/particle_texture_002.plist");
    for (loom::ParticleSystem* burst : bursts) {
        EXPECT_EQ(burst->getPosition().x, 320);
        // The bursts sit in the middle of the 640 wide screen, 100 below its top edge: 1136 - 100
        // = 1036.
        EXPECT_EQ(burst->getPosition().y, 1136 - 100);
        EXPECT_EQ(burst->getLocalZOrder(), 1);
    }

    answer("StageClear");
    EXPECT_TRUE(stageMain->cleared);
    ASSERT_EQ(shown("StageComplete").size(), 1u);
    EXPECT_EQ(shown("StageComplete").front()->args[0], kStage);
    EXPECT_EQ(made("StageFailed"), 0);
    EXPECT_FALSE(musicPlaying()) << "the stage's music stops with its end";
    EXPECT_TRUE(loads().empty());
}

TEST_F(StageMainTest, TheClosedResultCardLeadsToTheNextLoad) {
    // Builds the answer a result card gives for a retry. The cleared card confirms and names step
    // 0, which loads step 1 afresh; the failed card does not confirm but names the step to play
    // again. An empty Result leads to the map.
    const auto retryOf = [](int stage, int step, bool yes) {
        Result r;
        r.stage = stage;
        r.step = step;
        r.confirmed = yes;
        return r;
    };
    const struct {
        const char* name;
        bool cleared;
        Result answer;
        int wands;
        stagescene::Load load;
        int nextStage;
    } cases[] = {
        {"cleared, next or share: the map", true, Result(), 3, {"map", 1, 0, false}, 0},
        {"cleared, retry: the stage afresh", true, retryOf(kStage, 0, true), 3, {"stage", kStage, 1, true}, 0},
        {"failed, retry: the step again", false, retryOf(kStage, 3, false), 2, {"stage", kStage, 3, false}, 0},
        // Without a wand the map opens the stage itself, which offers wands.
        {"cleared, retry without a wand", true, retryOf(kStage, 0, true), 0, {"map", 1, 0, false}, kStage},
        {"failed, retry without a wand", false, retryOf(kStage, 3, false), 0, {"map", 1, 0, false}, kStage},
        {"failed, closed: the map", false, Result(), 2, {"map", 1, 0, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkHandler::getInstance()->initNetwork();
        emptyMapNotes();
        // A cleared case opens the last step so that one solve ends the stage. A failed case opens
        // step 2 while its retry answer names step 3, which shows that the load takes its step
        // from the card's answer.
        open(kStage, c.cleared ? 4 : 2);
        // The wand count is kept in the user's brush field. With none left a retry is turned into
        // a map load, and m_NextStage carries the stage number there.
        UserInfo::getInstance()->brush = c.wands;
        if (c.cleared) {
            solveStep();
            waitForNotice();
            answer("StageClear");
        } else {
            send("quit");
        }
        const char* card = c.cleared ? "StageComplete" : "StageFailed";
        ASSERT_EQ(shown(card).size(), 1u);
        answer(card, c.answer);
        const std::vector<stagescene::Load> asked = loads();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].what, c.load.what);
        EXPECT_EQ(asked[0].a, c.load.a);
        EXPECT_EQ(asked[0].b, c.load.b);
        EXPECT_EQ(asked[0].fresh, c.load.fresh);
        EXPECT_EQ(EpisodeMain::m_NextStage, c.nextStage);
        EXPECT_EQ(stageMain->finishCount, 2);
    }
}

TEST_F(StageMainTest, QuittingWarnsAboutFoundPiecesAndFailsWithTheQuitReason) {
    // In the third case the first quit brings the warning, keeping on brings the quit card, a
    // second quit brings the warning again, and closing that one ends the stage with the failed
    // card.
    const struct {
        const char* name;
        int pieces;
        // Answers to the warnings, in turn: true keeps playing.
        std::vector<bool> keepAnswers;
    } cases[] = {
        {"no piece: straight to the failed card", 0, {}},
        {"two pieces, given up", 2, {false}},
        {"two pieces, kept on, then given up", 2, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        info->pieceCount = c.pieces;
        send("quit");
        for (bool keep : c.keepAnswers) {
            std::vector<StageKeep*> warnings = popupsOnScene<StageKeep>();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(made("StageFailed"), 0) << "no card while the player is asked";
            if (keep) {
                warnings.front()->onKeepGoing();
                waitForClosing();
                EXPECT_EQ(popupsOnScene<StageQuit>().size(), 1u) << "keeping on asks to quit again";
                EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED) << "play stands while the card asks";
                EXPECT_FALSE(board()->isVisible());
                send("quit");
            } else {
                warnings.front()->onClose();
                waitForClosing();
            }
        }
        ASSERT_EQ(shown("StageFailed").size(), 1u);
        EXPECT_EQ(shown("StageFailed").front()->args[0], kStage);
        EXPECT_EQ(shown("StageFailed").front()->args[1], FAIL_QUIT);
        EXPECT_EQ(info->pieceCount, 0) << "pieces found in a failed play are lost";
        EXPECT_FALSE(stageMain->cleared);
        EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
        // Both the popups and the record of cards are cleared, because the next case expects no
        // StageFailed to have been made while its warning is up.
        GameManager::getInstance()->removeAllPopup();
        cards.clear();
    }
}

TEST_F(StageMainTest, RunningOutOfMarblesPausesWithoutHidingAndOffersThreeMore) {
    open();
    useUpMarbles();
    EXPECT_EQ(log.count("out_of_paint"), 1);
    EXPECT_EQ(log.values("pause"), (std::vector<int>{boardtest::EventLog::kNone}));
    EXPECT_TRUE(board()->isVisible()) << "the out-of-marbles pause leaves the board in sight";
    EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
    EXPECT_FALSE(stageMain->getPanel()->getTimePanel()->isRunning());
    seconds(StageMain::kOfferDelay - 0.2f);
    EXPECT_TRUE(shown("OutOfPopup").empty());
    seconds(0.3f);
    ASSERT_EQ(shown("OutOfPopup").size(), 1u);
    // The arguments are the kind of offer, the stage and the step.
    EXPECT_EQ(shown("OutOfPopup").front()->args, (std::vector<int>{POPUP_OUT_OF_BALLS, kStage, 1}));

    NetworkHandler* network = NetworkHandler::getInstance();
    // The queue is emptied after the offer has come up, so the one request found below is the one
    // that the answer sent.
    network->initNetwork();
    info->playIdx = "play-77";
    log.clear();
    answer("OutOfPopup", confirmed(kStage));
    EXPECT_EQ(log.values("update_paint"), (std::vector<int>{StageMain::kMarblesBought}));
    EXPECT_EQ(log.count("resume"), 1);
    // The count equals the number bought, which shows that the wrong strokes had brought it down
    // to exactly 0.
    EXPECT_EQ(stageMain->getPanel()->getMarblePanel()->count, 3);
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
    EXPECT_TRUE(stageMain->getPanel()->getTimePanel()->isRunning());
    ASSERT_EQ(network->queue.size(), 1u);
    const NetworkRequest* used = network->queue.front().get();
    EXPECT_EQ(used->cmd, "stage/postStageUseItem");
    EXPECT_EQ(used->getParam("playidx"), "play-77");
    EXPECT_EQ(used->getParam("item"), "10");
    EXPECT_TRUE(used->offlineCapable) << "no offline notice in the middle of the stage";
    EXPECT_EQ(made("StageFailed"), 0);
}

TEST_F(StageMainTest, DecliningTheOfferFailsWithTheMarblesReason) {
    // The offer's answer counts only when it names the stage being played: a confirmed Result for
    // stage 13 fails stage 12 like an empty one. Turning the offer down with pieces found leads to
    // the warning first.
    const struct {
        const char* name;
        int pieces;
        Result offerAnswer;
        std::vector<bool> keepAnswers;
        int offers;
    } cases[] = {
        {"no piece, declined", 0, Result(), {}, 1},
        {"an answer for another stage counts as declined", 0, confirmed(kStage + 1), {}, 1},
        {"pieces, given up", 3, Result(), {false}, 1},
        {"pieces, kept on: the offer again, then given up", 3, Result(), {true, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        info->pieceCount = c.pieces;
        useUpMarbles();
        seconds(StageMain::kOfferDelay + 0.1f);
        answer("OutOfPopup", c.offerAnswer);
        for (bool keep : c.keepAnswers) {
            std::vector<StageKeep*> warnings = popupsOnScene<StageKeep>();
            ASSERT_EQ(warnings.size(), 1u);
            if (keep) {
                warnings.front()->onKeepGoing();
                waitForClosing();
                // Keeping on does not give back any marbles, so the offer returns after its usual
                // delay. The empty answer turns it down and brings up the second warning, which
                // makes two offers in all.
                seconds(StageMain::kOfferDelay + 0.1f);
                answer("OutOfPopup");
            } else {
                warnings.front()->onClose();
                waitForClosing();
            }
        }
        EXPECT_EQ(made("OutOfPopup"), c.offers);
        ASSERT_EQ(shown("StageFailed").size(), 1u);
        // The reason stays with the cause of the stop: giving up in the warning after running out
        // of marbles does not turn the failure into a quit.
        EXPECT_EQ(shown("StageFailed").front()->args[1], FAIL_OUT_OF_PAINT);
        EXPECT_EQ(info->pieceCount, 0);
        GameManager::getInstance()->removeAllPopup();
        cards.clear();
    }
}

TEST_F(StageMainTest, WithoutAnOfferRunningOutOfMarblesFailsAtOnce) {
    // With an empty hook there is no offer to show. The wait still covers the whole offer delay,
    // so the failed card may come up at any point within it.
    StageMainHooks::outOfPopup = nullptr;
    open();
    useUpMarbles();
    seconds(StageMain::kOfferDelay + 0.1f);
    ASSERT_EQ(shown("StageFailed").size(), 1u);
    EXPECT_EQ(shown("StageFailed").front()->args[1], FAIL_OUT_OF_PAINT);
}

TEST_F(StageMainTest, RetryLoadsTheStepAgainAtOnceOrOpensTheMapWithoutAWand) {
    // The third case has no wand in hand but a membershipType of 3, and must load the step as if
    // wands were left. Checking the wand count alone would send it to the map.
    const struct {
        const char* name;
        int wands;
        int membership;
        stagescene::Load load;
        int nextStage;
    } cases[] = {
        {"with wands: the step again, no card", 2, 0, {"stage", kStage, 3, false}, 0},
        {"without a wand: the map, which offers wands for the stage", 0, 0, {"map", 1, 0, false}, kStage},
        {"unlimited wands, none in hand: the step again", 0, 3, {"stage", kStage, 3, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkHandler::getInstance()->initNetwork();
        emptyMapNotes();
        open(kStage, 3);
        UserInfo::getInstance()->brush = c.wands;
        UserInfo::getInstance()->membershipType = c.membership;
        send("pause", 1);
        send("retry");
        // A retry ends the stage as a quit does, with FAIL_QUIT and nothing cleared, but the retry
        // flag leads past both result cards to the load.
        EXPECT_TRUE(stageMain->retry);
        EXPECT_FALSE(stageMain->cleared);
        EXPECT_EQ(stageMain->failReason, FAIL_QUIT);
        EXPECT_EQ(made("StageFailed"), 0);
        EXPECT_EQ(made("StageComplete"), 0);
        const std::vector<stagescene::Load> asked = loads();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].what, c.load.what);
        EXPECT_EQ(asked[0].a, c.load.a);
        EXPECT_EQ(asked[0].b, c.load.b);
        EXPECT_EQ(asked[0].fresh, c.load.fresh);
        EXPECT_EQ(EpisodeMain::m_NextStage, c.nextStage);
        EXPECT_FALSE(musicPlaying());
    }
}

TEST_F(StageMainTest, PauseLocksTheBoardAndHidesItOnlyForThePauseButton) {
    const struct {
        const char* name;
        bool fromButton;
        bool visibleWhilePaused;
    } cases[] = {
        {"the pause button hides the board", true, false},
        {"a pause without a marker keeps it in sight", false, true},
    };
    // Both cases run in one scene, so the second pause also proves that the first resume gave back
    // a board that can be paused again.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value 1 marks a pause from the pause button and hides the board. Without a value, as
        // when the marbles run out, the board is locked but stays in sight.
        if (c.fromButton)
            send("pause", 1);
        else
            send("pause");
        EXPECT_EQ(board()->isVisible(), c.visibleWhilePaused);
        EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
        EXPECT_TRUE(loom::AudioEngine::getInstance()->isMusicPaused());
        const std::string before = info->stepCells;
        tap(0, 0);
        EXPECT_EQ(board()->getCell(0, 0)->getStatus(), CELL_EMPTY) << "a locked board takes no stroke";

        send("resume");
        EXPECT_TRUE(board()->isVisible());
        EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
        EXPECT_TRUE(musicPlaying());
    }
}

TEST_F(StageMainTest, APauseDuringTheIntroHoldsUntilTheIntroHasEnded) {
    // Opens the scene by hand, because open() returns with the board already painting, and this
    // test needs it while the intro still runs.
    makeStage(kStage, kRows);
    GameManager::getInstance()->changeScene(SCENE_STAGE);
    frames(2);
    stageMain = dynamic_cast<StageMain*>(
        loom::Director::getInstance()->getRunningScene()->getChildByTag(SceneFactory::kMainLayerTag));
    ASSERT_NE(stageMain, nullptr);
    send("pause", 1);
    send("resume");
    EXPECT_EQ(board()->getBoardState(), BOARD_NOT_READY) << "a resume does not open play before the intro ends";
    finishIntro();
    EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
}

TEST_F(StageMainTest, EventsOutOfPlaceChangeNothing) {
    // A second completion, a quit or retry under a notice or a card, a resume after the end:
    // each would report a step or stage twice, show a card twice or start the music again.
    open();
    solveStep();
    // Sent within the two seconds before the notice, when the step is already solved but nothing
    // is on the screen yet. Each of these three events has to be dropped.
    send("stage_completed");
    send("retry");
    send("quit");
    waitForNotice();
    EXPECT_EQ(made("StepClear"), 1) << "one notice per step";
    EXPECT_EQ(made("StageFailed"), 0);
    EXPECT_TRUE(loads().empty());
    send("stage_completed");
    waitForNotice();
    EXPECT_EQ(made("StepClear"), 1);

    CardProbe* notice = shown("StepClear").front();
    notice->answer(Result());
    waitForClosing();
    EXPECT_EQ(info->step, 2);
    // The callback is called a second time by hand. Acting on it again would move the stage on to
    // step 3 and skip a step.
    notice->closeCallback(Result());
    EXPECT_EQ(info->step, 2) << "a notice answering twice moves on once";
    finishIntro();

    // No pieces were found, so the first quit goes straight to the failed card, and the events
    // after it arrive when the stage has already ended.
    send("quit");
    ASSERT_EQ(made("StageFailed"), 1);
    send("quit");
    send("retry");
    send("out_of_paint");
    seconds(StageMain::kOfferDelay + 0.1f);
    send("stage_completed");
    waitForNotice();
    EXPECT_EQ(made("StageFailed"), 1) << "the card is shown once";
    EXPECT_EQ(made("OutOfPopup"), 0);
    EXPECT_EQ(made("StepClear"), 1);
    send("resume");
    EXPECT_FALSE(musicPlaying()) << "a resume under the card keeps the music off";
    EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
    EXPECT_FALSE(stageMain->getPanel()->getTimePanel()->isRunning()) << "the clock stands under the card";

    // Held past its closing, so that its callback can be called once more and be shown to add no
    // second load.
    loom::RefPtr<CardProbe> failed = shown("StageFailed").front();
    answer("StageFailed");
    failed->closeCallback(Result());
    EXPECT_EQ(loads().size(), 1u) << "one load after the card";
}

TEST_F(StageMainTest, ThePauseCardDuringAStepNoticeGivesWayToTheNextStep) {
    const struct {
        const char* name;
        const char* answer;  // what the pause card raises before the notice, or nothing
    } cases[] = {
        {"left open", nullptr},
        {"quit under the notice", "quit"},
        {"retry under the notice", "retry"},
        {"resume under the notice", "resume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        solveStep();
        send("pause", 1);
        // The pause event only holds play, so the card is put up separately. Its answers are then
        // sent as events, which leaves the card itself on the scene when the notice arrives.
        GameManager::getInstance()->showPopup(StagePause::create(), false);
        EXPECT_FALSE(board()->isVisible());
        if (c.answer) send(c.answer);
        waitForNotice();
        EXPECT_EQ(made("StageFailed"), 0);
        EXPECT_TRUE(loads().empty());
        answer("StepClear");
        EXPECT_TRUE(popupsOnScene<StagePause>().empty()) << "the next step clears the popups away";
        ASSERT_EQ(board()->step, 2);
        EXPECT_TRUE(board()->isVisible());
        finishIntro();
        EXPECT_EQ(board()->getBoardState(), BOARD_PAINTING);
        EXPECT_TRUE(stageMain->getPanel()->getTimePanel()->isRunning());
        EXPECT_TRUE(musicPlaying());
        // The next case expects exactly one new StepClear, so the record must not carry over.
        cards.clear();
    }
}

TEST_F(StageMainTest, TheBackKeyAsksToQuitAndQuittingFails) {
    open();
    loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Back);
    frames(1);
    std::vector<StageQuit*> asked = popupsOnScene<StageQuit>();
    ASSERT_EQ(asked.size(), 1u);
    seconds(0.6f);
    asked.front()->onQuitHandler();
    waitForClosing();
    ASSERT_EQ(shown("StageFailed").size(), 1u);
    EXPECT_EQ(shown("StageFailed").front()->args[1], FAIL_QUIT);
    EXPECT_FALSE(stageMain->getPanel()->getTimePanel()->isRunning());
}

// The quit card holds the play clock while the player decides: the time spent on it is not
// reported as play time. Only leaving ends the stage; any other answer plays on.
TEST_F(StageMainTest, TheQuitCardHoldsPlayUntilItIsAnswered) {
    enum Answer { RESUME, BACK_KEY, QUIT };
    const struct {
        const char* name;
        bool fromOptionBar;  // else the back key
        Answer answer;
    } cases[] = {
        {"back key, Resume", false, RESUME},
        {"back key, then the back key again", false, BACK_KEY},
        {"the option bar's exit, Resume", true, RESUME},
        {"back key, Quit", false, QUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The clock is kept by a RefPtr so that it can be asked after the stage has ended, as the
        // Quit case does.
        loom::RefPtr<TimePanel> clock = stageMain->getPanel()->getTimePanel();
        seconds(2);
        ASSERT_TRUE(clock->isRunning());
        if (c.fromOptionBar)
            GameManager::getInstance()->showPopup(StageQuit::create(), false);
        else
            input()->keyReleased(loom::KeyCode::Back);
        frames(1);
        std::vector<StageQuit*> asked = popupsOnScene<StageQuit>();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(clock->isRunning());
        EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
        EXPECT_FALSE(board()->isVisible()) << "the picture hides while the clock stands";
        const int timeWhenAsked = info->playTime;
        // The play time must read the same after these five seconds and only 2 more after the
        // later two seconds of play, so time spent on the card is left out and not made up
        // afterwards.
        seconds(5);
        EXPECT_EQ(info->playTime, timeWhenAsked) << "deciding is not play";

        if (c.answer == RESUME) asked.front()->onResumeHandler();
        if (c.answer == BACK_KEY) input()->keyReleased(loom::KeyCode::Back);
        if (c.answer == QUIT) asked.front()->onQuitHandler();
        waitForClosing();
        EXPECT_TRUE(popupsOnScene<StageQuit>().empty());
        const bool playsOn = c.answer != QUIT;
        EXPECT_EQ(made("StageFailed"), playsOn ? 0 : 1);
        EXPECT_EQ(clock->isRunning(), playsOn);
        EXPECT_EQ(board()->getBoardState(), playsOn ? BOARD_PAINTING : BOARD_LOCKED);
        EXPECT_EQ(board()->isVisible(), playsOn);
        if (playsOn) {
            seconds(2);
            EXPECT_EQ(info->playTime, timeWhenAsked + 2) << "the clock goes on from where it stood";
        }
        GameManager::getInstance()->removeAllPopup();
        cards.clear();
    }
}

TEST_F(StageMainTest, AResumeUnderTheOfferKeepsTheBoardLocked) {
    open();
    useUpMarbles();
    // Arrives after the marbles have run out but before the offer is up. The lock has to hold
    // through that gap, and the offer must still come when its delay ends.
    send("resume");
    EXPECT_EQ(board()->getBoardState(), BOARD_LOCKED);
    EXPECT_FALSE(stageMain->getPanel()->getTimePanel()->isRunning());
    seconds(StageMain::kOfferDelay + 0.1f);
    EXPECT_EQ(shown("OutOfPopup").size(), 1u);
}

TEST_F(StageMainTest, TheFinishedStepsBoardHearsNothingMore) {
    open();
    loom::RefPtr<BoardMain> first = board();
    clearStep();
    answer("StepClear");
    ASSERT_NE(board(), first.get());
    // Given a mode other than the one about to be sent, so that a listener still attached to the
    // old board would show by changing it.
    first->paintMode = PAINT_FILL;
    send("mode_change", PAINT_MARK);
    EXPECT_EQ(first->paintMode, PAINT_FILL) << "the old board's listeners are gone";
    EXPECT_EQ(board()->paintMode, PAINT_MARK);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(BoardMain::m_Self, board());
}

TEST_F(StageMainTest, LeavingTheSceneEndsTheStagesMusicAndClock) {
    // The map starts its own music; the sign-in scene plays none.
    const struct {
        const char* name;
        SceneType to;
        bool musicAfter;
        int bgmAfter;
    } cases[] = {{"to the map", SCENE_EPISODE, true, BGM_GAME},
                 {"to the sign-in after a lost connection", SCENE_LOGIN, false, BGM_NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Holding the clock lets it outlive its scene. The play time below then stands still
        // because the clock was stopped, not merely because the object was destroyed.
        loom::RefPtr<TimePanel> clock = stageMain->getPanel()->getTimePanel();
        ASSERT_TRUE(clock->isRunning());
        EXPECT_TRUE(musicPlaying());
        GameManager::getInstance()->changeScene(c.to);
        frames(2);
        EXPECT_EQ(musicPlaying(), c.musicAfter);
        EXPECT_EQ(sound()->bgmPlaying, c.musicAfter);
        if (c.musicAfter) {
            EXPECT_EQ(sound()->bgmType, c.bgmAfter);
        }
        const int time = info->playTime;
        seconds(2);
        EXPECT_EQ(info->playTime, time) << "the clock is gone with the scene";
    }
}

TEST_F(StageMainTest, ANextStageSceneStartsItsOwnMusic) {
    open();
    // One stage scene replaces another, and both use the same music. If the leaving scene stopped
    // it after the new one had started, the new stage would be silent.
    GameManager::getInstance()->changeScene(SCENE_STAGE);
    frames(2);
    EXPECT_EQ(sound()->bgmType, BGM_STAGE);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(StageMainTest, ASizeChangePlacesHolderAndBoardAgain) {
    open();
    // Turns the portrait screen into an 1100 x 640 landscape one. The holder moves to (730, 320),
    // as in the layout tests, the board follows by half a sketchbook, and the background goes to
    // the middle at (550, 320).
    GameConfig::getInstance()->setContentSize(1100, 640);
    stageMain->onResize();
    const loom::Vec2 holder = stageMain->getHolder()->getPosition();
    EXPECT_EQ(holder.x, 730);
    EXPECT_EQ(holder.y, 320);
    const loom::Size2 book = stageMain->getSketchbook()->getContentSize();
    EXPECT_EQ(board()->getPosition().x, 730 - static_cast<int>(book.width) / 2);
    EXPECT_EQ(board()->getPosition().y, 320 - static_cast<int>(book.height) / 2);
    EXPECT_EQ(stageMain->getBackground()->getPosition().x, 550);
    EXPECT_EQ(stageMain->getBackground()->getPosition().y, 320);
}

}  // namespace
