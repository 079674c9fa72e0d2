/*
 * Plays whole jigsaw visits through the game manager, running the app in simulated frames of 1/60
 * second. The fixture starts each test on the map with the connection off, so loads and reports
 * are answered from the local store, and it records what the completion hook is asked for. A test
 * calls puzzleLoading, polls until the jigsaw scene has pieces, then sends touches or events and
 * checks the running scene, the popups and the board text kept in Settings. That text has one
 * character per home cell, '1' for a placed piece. The last two tests install the game's own
 * screens in place of the recording hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreens.h"
#include "bridge/StandInActivity.h"
#include "core/BasePopup.h"
#include "core/DatabaseUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NoticePopup.h"
#include "core/PuzzleStage.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/EncryptUtil.h"
#include "foundation/SpriteButton.h"
#include "jigsaw/BoardStateText.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"
#include "jigsawbook/CompletePuzzle.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "stage/OptionList.h"
#include "stage/OptionPanel.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"
#include "support/FramePump.h"
#include "support/TestEnvironment.h"

namespace {

// Stands in for the completion popup, which is another screen's code.
class CompletionStandIn : public BasePopup {
public:
    static CompletionStandIn* create() {
        auto* popup = new CompletionStandIn();
        return loom::finishCreate(popup, popup->init(0, false, TWEEN_NONE, 0.4f, false));
    }
};

// A jigsaw played from the map without a connection: the start goes through the request queue to
// the local store, the game manager opens the jigsaw scene, the player drags every piece home,
// the completion popup opens and closing it brings the map back.
class JigsawScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<TestEnvironment>();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        gk::StandInActivity::reset();
        gk::StandInActivity::setNetworkConnected(false);
        EncryptUtil::setKey("KWORMZEB");
        // Both singletons are dropped before first use, so getInstance builds new ones and nothing
        // an earlier test left in them reaches this one.
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        DatabaseUtil::getInstance()->init();
        UserInfo::getInstance()->setLocalUserinfoAll();
        TimerUtil::getInstance()->initTimer();
        GameConfig* config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(1136, 640);
        NetworkHandler::getInstance()->initNetwork();
        JigsawHooks::clear();
        // The lambda captures this, so the hook must not outlive the fixture; TearDown clears it.
        // Each call adds an entry, which lets a test tell one completion from two. The popup goes
        // into a RefPtr before its bare pointer is handed out.
        JigsawHooks::completePuzzle = [this](int stage, int step, int) -> BasePopup* {
            completions.push_back({stage, step});
            popup = CompletionStandIn::create();
            return popup.get();
        };
        GameManager::getInstance()->changeScene(SCENE_EPISODE);
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Undoes SetUp with the environment last: popups are removed and the popup reference is
    // dropped while the engine is still there. The content size is put back because GameConfig is
    // a singleton that lives on after the test.
    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        NetworkHandler::getInstance()->initNetwork();
        JigsawHooks::clear();
        EpisodeMainHooks::clear();
        GameConfig::getInstance()->setContentSize(savedWidth, savedHeight);
        popup = nullptr;
        gk::StandInActivity::reset();
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        env.reset();
    }

    // Gives null when no scene runs, when the scene has no main layer, or when that layer belongs
    // to another screen such as the map, since the cast then fails. That makes it fit for polling
    // while scenes change.
    static PuzzleMain* jigsawScene() {
        loom::Scene* running = loom::Director::getInstance()->getRunningScene();
        return running ? dynamic_cast<PuzzleMain*>(running->getChildByTag(SceneFactory::kMainLayerTag))
                       : nullptr;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Drags one piece from where it lies to its home cell, as a finger does.
    static void dragHome(PuzzleMain* scene, PuzzlePiece* piece) {
        // Both ends are board points turned into screen points, because touches arrive in screen
        // coordinates. The finger covers the way in quarters with a frame after each: from (100,
        // 100) to (500, 300) it passes (200, 150), (300, 200) and (400, 250) before it reaches the
        // end and lifts.
        loom::Node* board = scene->getBoardLayer();
        const loom::Vec2 from = board->convertToWorldSpace(piece->getPosition());
        const loom::Vec2 to =
            board->convertToWorldSpace(scene->getGrid().homeOnBoard(piece->homeIndex, scene->boardSize));
        loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
        input->began(0, from);
        for (int i = 1; i <= 4; ++i) {
            input->moved(0, from + (to - from) * (static_cast<float>(i) / 4));
            frames(1);
        }
        input->ended(0, to);
        frames(1);
    }

    // Taps a node where it stands on the screen, then lets the click guard run out.
    static void tap(const loom::Node* node) {
        // A node's position is given in its parent's space, so the parent does the conversion. A
        // null or detached node is skipped without a failure; the checks that follow the tap have
        // to notice that nothing was pressed.
        if (!node || !node->getParent()) return;
        loom::Director::getInstance()->getTouchInput()->tap(
            node->getParent()->convertToWorldSpace(node->getPosition()));
        frames(20);
    }
    // Goes through the manager's popup tags and returns the first child of the current scene that
    // has the wanted type. A tag without a child, or with a popup of another type, is passed over;
    // null means no such popup is open.
    template <class Popup>
    static Popup* openPopup() {
        GameManager* manager = GameManager::getInstance();
        for (int tag : manager->getPopupTags())
            if (auto* popup = dynamic_cast<Popup*>(manager->getCurrentScene()->getChildByTag(tag)))
                return popup;
        return nullptr;
    }
    // Taps a button of a popup's content at its place in content coordinates.
    static void tapContent(BasePopup* popup, const loom::Vec2& at) {
        // Null is accepted so that the result of openPopup can be passed straight in, even when
        // the popup did not open.
        if (!popup) return;
        loom::Director::getInstance()->getTouchInput()->tap(popup->getContent()->convertToWorldSpace(at));
        frames(20);
    }
    // Opens the option bar and presses one of its buttons, as a player does.
    static void pressOnTheBar(PuzzleMain* scene, int buttonTag) {
        // Each stage may be refused without failing the test: with no panel, or a list that did
        // not open, nothing is pressed. At full length it takes 20 + 40 + 20 + 40 = 120 frames,
        // two seconds of game time.
        auto* panel = dynamic_cast<OptionPanel*>(scene->getOptionPanel());
        if (!panel) return;
        tap(panel->getOptionButton());
        frames(40);
        if (panel->getOptionList() && panel->getOptionList()->getIsOpen())
            tap(panel->getOptionList()->getButton(buttonTag));
        frames(40);
    }

    std::unique_ptr<TestEnvironment> env;
    std::vector<std::pair<int, int>> completions;
    // Holds a reference of its own, so the test can still use the popup whatever the scene does
    // with it.
    loom::RefPtr<CompletionStandIn> popup;
    int savedWidth = 0;
    int savedHeight = 0;
};

TEST_F(JigsawScenarioTest, AJigsawOpenedOfflineIsCompletedByDragsAndLeadsBackToTheMap) {
    GameManager* manager = GameManager::getInstance();
    const std::string key = BoardStateText::key(UserInfo::getInstance()->userIdx, 10, 1);
    manager->puzzleLoading(10, 1);
    ASSERT_TRUE(gktest::pumpFramesUntil([] { return jigsawScene() && !jigsawScene()->getPieces().empty(); }));
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_PUZZLE);
    PuzzleMain* scene = jigsawScene();
    EXPECT_EQ(scene->stage, 10);
    EXPECT_EQ(scene->step, 1);
    ASSERT_EQ(scene->getPieces().size(), 25u);

    // Halfway: the arrangement is saved as the pieces go home.
    std::vector<PuzzlePiece*> tray;
    // The pieces are listed once before the first drag, so the two loops below split the same
    // fixed sequence into 12 and 13.
    for (const auto& piece : scene->getPieces()) tray.push_back(piece.get());
    for (std::size_t i = 0; i < 12; ++i) dragHome(scene, tray[i]);
    // The text has 25 characters from the first save on, whatever the number of placed pieces, so
    // progress shows in the count of '1' and not in the length.
    const std::string half = loom::Settings::getInstance()->getString(key, "");
    ASSERT_EQ(half.size(), 25u);
    EXPECT_EQ(std::count(half.begin(), half.end(), '1'), 12);
    for (std::size_t i = 12; i < tray.size(); ++i) dragHome(scene, tray[i]);
    for (PuzzlePiece* piece : tray) EXPECT_TRUE(piece->isPlaced) << piece->homeIndex;

    ASSERT_TRUE(gktest::pumpFramesUntil([this] { return !completions.empty(); }, 600));
    EXPECT_EQ(completions, (std::vector<std::pair<int, int>>{{10, 1}}));
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->getParent(), nullptr);
    frames(30);
    popup->onClose();
    ASSERT_TRUE(
        gktest::pumpFramesUntil([manager] { return manager->getCurrentSceneType() == SCENE_EPISODE; }));
    EXPECT_EQ(EpisodeMain::m_PuzzleStage, 10) << "the map reopens the jigsaw book there";
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(JigsawScenarioTest, AHalfDoneJigsawWaitsForTheNextVisitAndRetryStartsItAfresh) {
    GameManager* manager = GameManager::getInstance();
    // Right after puzzleLoading the old jigsaw may still be the running scene, so the wait asks
    // for a scene other than the previous one. The callers hold that previous scene in a RefPtr,
    // which keeps its address from being reused and makes the pointer comparison reliable.
    auto openJigsaw = [manager](PuzzleMain* previous) {
        manager->puzzleLoading(10, 2);
        return gktest::pumpFramesUntil([previous] {
            PuzzleMain* scene = jigsawScene();
            return scene && scene != previous && !scene->getPieces().empty();
        });
    };
    auto placedHomes = [](PuzzleMain* scene) {
        std::vector<int> homes;
        for (const auto& piece : scene->getPieces())
            if (piece->isPlaced) homes.push_back(piece->homeIndex);
        // The tray is shuffled when a jigsaw is built, so homes are sorted to make two visits
        // comparable.
        std::sort(homes.begin(), homes.end());
        return homes;
    };
    ASSERT_TRUE(openJigsaw(nullptr));
    loom::RefPtr<PuzzleMain> first(jigsawScene());
    ASSERT_EQ(first->getPieces().size(), 64u);
    for (std::size_t i = 0; i < 5; ++i) dragHome(first.get(), first->getPieces()[i].get());
    const std::vector<int> placed = placedHomes(first.get());
    ASSERT_EQ(placed.size(), 5u);

    // Quit to the map and come back: the five pieces are home again.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("quit");
    ASSERT_TRUE(
        gktest::pumpFramesUntil([manager] { return manager->getCurrentSceneType() == SCENE_EPISODE; }));
    ASSERT_TRUE(openJigsaw(first.get()));
    loom::RefPtr<PuzzleMain> second(jigsawScene());
    EXPECT_EQ(placedHomes(second.get()), placed);

    // Retry reloads the same size with an empty board.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("retry");
    ASSERT_TRUE(gktest::pumpFramesUntil([&second] {
        PuzzleMain* scene = jigsawScene();
        return scene && scene != second.get() && !scene->getPieces().empty();
    }));
    // The retry has to keep the step as well as empty the board: step 2 is the 64-piece size.
    EXPECT_EQ(jigsawScene()->step, 2);
    EXPECT_TRUE(placedHomes(jigsawScene()).empty());
    EXPECT_TRUE(completions.empty());
}

TEST_F(JigsawScenarioTest, WhatIsPressedDuringTheFinishingShowNeverLosesTheCompletion) {
    struct WayOut {
        const char* name;
        std::function<void(PuzzleMain*)> press;
    };
    // Each press must end before the show does. The longest ways take 120 frames on the bar and 20
    // more on the card, 140 in all or about 2.3 seconds; the back key way takes at most 60.
    const WayOut ways[] = {
        {"quit from the option bar",
         [](PuzzleMain* scene) {
             pressOnTheBar(scene, OptionList::kQuitTag);
             // The quit card's own Quit button.
             tapContent(openPopup<StageQuit>(), loom::Vec2(118, -117));
         }},
        {"retry from the pause card",
         [](PuzzleMain* scene) {
             pressOnTheBar(scene, OptionList::kPauseTag);
             if (StagePause* pause = openPopup<StagePause>()) pause->onRetryHandler();
             frames(20);
         }},
        {"the back key's quit notice",
         [](PuzzleMain*) {
             loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Back);
             frames(40);
             if (NoticePopup* notice = openPopup<NoticePopup>()) tap(notice->getActionButton());
         }},
    };
    GameManager* manager = GameManager::getInstance();
    const std::string key = BoardStateText::key(UserInfo::getInstance()->userIdx, 10, 1);
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        // Puts the game's own popups behind the hooks, so from here the completion is a
        // CompletePuzzle and the fixture's completions list is not used.
        GameScreens::install();
        manager->changeScene(SCENE_EPISODE);
        frames(2);
        manager->puzzleLoading(10, 1);
        ASSERT_TRUE(
            gktest::pumpFramesUntil([] { return jigsawScene() && !jigsawScene()->getPieces().empty(); }));
        loom::RefPtr<PuzzleMain> scene(jigsawScene());
        frames(40);
        std::vector<PuzzlePiece*> tray;
        for (const auto& piece : scene->getPieces()) tray.push_back(piece.get());
        for (PuzzlePiece* piece : tray) dragHome(scene.get(), piece);
        ASSERT_EQ(loom::Settings::getInstance()->getString(key, ""), std::string(25, '1'));

        // Well within the show of about three and a half seconds.
        way.press(scene.get());
        EXPECT_EQ(openPopup<StageQuit>(), nullptr) << "nothing is left to quit";
        EXPECT_EQ(openPopup<StagePause>(), nullptr);
        EXPECT_EQ(openPopup<NoticePopup>(), nullptr);

        // The completion opens and reports itself through the queue; the local store answers.
        EXPECT_TRUE(gktest::pumpFramesUntil(
            [] {
                // The popup is looked up again on each poll because it does not exist until the
                // show ends. The enabled share button is the sign that the answer to the report
                // has arrived.
                CompletePuzzle* complete = openPopup<CompletePuzzle>();
                return complete && complete->getShareButton()->isEnabled();
            },
            600));
        EXPECT_EQ(jigsawScene(), scene.get()) << "still on the finished jigsaw";
        EXPECT_FALSE(loom::Settings::getInstance()->hasKey(key)) << "the finished board was reported";
        manager->removeAllPopup();
    }
}

// The app killed during the finishing show leaves a full board and no completion on record: the
// next visit finishes the jigsaw instead of throwing the player's pieces away.
TEST_F(JigsawScenarioTest, AFinishedBoardWhoseCompletionWasNeverReportedIsCompletedOnTheNextVisit) {
    GameScreens::install();
    DatabaseUtil::getInstance()->execute(
        "INSERT INTO tbl_puzzle (stage, episode, unlock1, play1count, sync) VALUES (10, 1, 1, 1, 0)", true);
    // The row went straight into the table, so the user info is told to read the puzzle stages
    // again. The row sets no play1time, which is what the last check relies on.
    UserInfo::getInstance()->updateLocalPuzzleStage();
    const std::string key = BoardStateText::key(UserInfo::getInstance()->userIdx, 10, 1);
    loom::Settings::getInstance()->setString(key, std::string(25, '1'));
    GameManager::getInstance()->puzzleLoading(10, 1);
    ASSERT_TRUE(gktest::pumpFramesUntil([] { return jigsawScene() && !jigsawScene()->getPieces().empty(); }));
    const auto& pieces = jigsawScene()->getPieces();
    // all_of is true for an empty range, so this check means something only because the wait above
    // required at least one piece.
    EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece->isPlaced; }))
        << "every piece where the player left it";
    EXPECT_TRUE(gktest::pumpFramesUntil(
        [] {
            CompletePuzzle* complete = openPopup<CompletePuzzle>();
            return complete && complete->getShareButton()->isEnabled();
        },
        600));
    EXPECT_FALSE(loom::Settings::getInstance()->hasKey(key)) << "the completion was reported";
    std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(10);
    ASSERT_TRUE(record);
    EXPECT_GT(record->play1time, 0) << "the completion is on record";
}

}  // namespace
