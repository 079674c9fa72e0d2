/*
 * Drives the popup that appears when a jigsaw is finished. Opening it works out the play time,
 * queues one puzzle/postPuzzleCompleted request and leaves the share button disabled until an
 * answer arrives. The answer then decides whether the saved board is deleted and whether a stage
 * record is merged into UserInfo. The tests feed replies in through the fixture and look at the
 * shared Settings, UserInfo and request queue; these outlive a single popup, so the loops reset
 * what they use before each case.
 */
#include <gtest/gtest.h>

#include "JigsawBookTestSupport.h"
#include "app/GameScreens.h"
#include "core/DatabaseUtil.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsawbook/CompletePuzzle.h"
#include "map/EpisodeMainHooks.h"
#include "stage/ItemBuyHooks.h"
#include "stage/StageMainHooks.h"

namespace {

class CompletePuzzleTest : public jigsawtest::JigsawBookTest {
protected:
    static int now() { return TimerUtil::getInstance()->getTimer(); }
    // The start time is set back from the current timer, which counts hundredths of a second: 9500
    // opens a popup for a game that has lasted 95 seconds.
    CompletePuzzle* openComplete(int stage, int step, int hundredthsAgo) {
        return show(CompletePuzzle::create(stage, step, now() - hundredthsAgo));
    }
    // The key joins user, stage and step, so each step of a stage has a saved board of its own.
    static std::string boardKey(int stage, int step) {
        return UserInfo::getInstance()->userIdx + "_" + std::to_string(stage) + "_" + std::to_string(step);
    }
    static void saveBoard(int stage, int step) {
        // Only the presence of the key matters here, since boardSaved never reads the text.
        loom::Settings::getInstance()->setString(boardKey(stage, step), "0110");
    }
    static bool boardSaved(int stage, int step) {
        return loom::Settings::getInstance()->hasKey(boardKey(stage, step));
    }
    static std::vector<std::string> contentTexts(CompletePuzzle* popup) {
        return cardtest::textsOf(popup->getContent());
    }
};

TEST_F(CompletePuzzleTest, ReportsThePlayTimeInWholeSecondsAndAtLeastOne) {
    // Hundredths are cut, not rounded, so 199 becomes 1 second. Half a second is shown as 00:00
    // but sent as 1, and the hours appear in the text only once there are some. Steps 1, 2 and 3
    // go with 25, 64 and 100 pieces.
    const struct {
        const char* name;
        int step;
        int hundredthsAgo;
        int playTime;
        const char* shown;
        const char* reported;
        const char* pieces;
    } cases[] = {
        {"half a second", 1, 50, 0, "00:00", "1", "25"},
        {"just under two seconds", 2, 199, 1, "00:01", "1", "64"},
        {"95 seconds", 3, 9500, 95, "01:35", "95", "100"},
        {"an hour and a bit", 1, 366100, 3661, "01:01:01", "3661", "25"},
    };
    for (const auto& c : cases) {
        // A request left over from the previous case would spoil the count of one below.
        network()->queue.clear();
        CompletePuzzle* popup = openComplete(30, c.step, c.hundredthsAgo);
        EXPECT_EQ(popup->getPlayTime(), c.playTime) << c.name;
        const std::vector<std::string> texts = contentTexts(popup);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.name;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.pieces), texts.end()) << c.name;
        const std::vector<NetworkRequest*> sent = queued("puzzle/postPuzzleCompleted");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The whole text is compared, so the order of the fields and the numbers sent as strings
        // are part of what is checked.
        EXPECT_EQ(sent[0]->paramsText(),
                  std::string(R"({"cmd":"puzzle/postPuzzleCompleted","stage":"30","episode":"3",)") +
                      R"("step":")" + std::to_string(c.step) + R"(","playtime":")" + c.reported + R"("})")
            << c.name;
        manager->removeAllPopup();
        frames(2);
    }
}

TEST_F(CompletePuzzleTest, ShareWaitsForTheAnswer) {
    CompletePuzzle* popup = openComplete(10, 1, 1000);
    // This extra reference keeps the popup alive after it closes, so that onScene can still be
    // asked about it.
    loom::RefPtr<CompletePuzzle> held(popup);
    ASSERT_NE(popup->getShareButton(), nullptr);
    EXPECT_EQ(cardtest::caption(popup->getShareButton()), "Share");
    EXPECT_FALSE(popup->getShareButton()->isEnabled());
    EXPECT_NE(progressOverlay(), nullptr);
    // A direct call gets past the disabled button, so the handler itself must refuse to close the
    // popup before the answer.
    popup->onShareHandler();
    EXPECT_TRUE(onScene(popup));
    ASSERT_TRUE(answer("puzzle/postPuzzleCompleted", true, R"({"packet_status":0})"));
    EXPECT_TRUE(popup->getShareButton()->isEnabled());
    EXPECT_EQ(progressOverlay(), nullptr);
    // The popup stays until the player leaves it.
    frames(kCloseFrames);
    EXPECT_TRUE(onScene(popup));
    press(popup->getShareButton());
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    // One press leaves exactly one result; the earlier call to the handler added none.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(CompletePuzzleTest, TheAnswerDropsTheSavedBoardAndMergesTheRecord) {
    // An accepted reply deletes the board only when it carries a stage object. A refused reply
    // keeps the board and merges nothing, even though it has a record in it. The offline row
    // expects the board to go although no record arrives.
    const struct {
        const char* name;
        bool ok;
        const char* reply;
        bool boardKept;
        int bestTime;
    } cases[] = {
        {"record", true, R"({"packet_status":0,"stage":{"stage":40,"unlock2":1,"play2time":88}})", false, 88},
        {"no record", true, R"({"packet_status":0})", true, 0},
        {"record that is no object", true, R"({"packet_status":0,"stage":[1]})", true, 0},
        {"offline", false, "", false, 0},
        {"refused", true, R"({"packet_status":3,"stage":{"stage":40,"unlock2":1,"play2time":88}})", true, 0},
    };
    for (const auto& c : cases) {
        UserInfo::getInstance()->puzzles.clear();
        network()->queue.clear();
        // Two steps of the same stage are saved, which tells deleting the finished step apart from
        // deleting the whole stage.
        saveBoard(40, 2);
        saveBoard(40, 3);
        CompletePuzzle* popup = openComplete(40, 2, 8800);
        ASSERT_TRUE(answer("puzzle/postPuzzleCompleted", c.ok, c.reply)) << c.name;
        EXPECT_EQ(boardSaved(40, 2), c.boardKept) << c.name;
        EXPECT_TRUE(boardSaved(40, 3)) << c.name;
        std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(40);
        // A missing record counts as a best time of 0, so the rows without a merge can use the
        // same check.
        EXPECT_EQ(record ? record->play2time : 0, c.bestTime) << c.name;
        EXPECT_TRUE(popup->getShareButton()->isEnabled()) << c.name;
        EXPECT_TRUE(onScene(popup)) << c.name;
        manager->removeAllPopup();
        frames(2);
    }
}

TEST_F(CompletePuzzleTest, EnteringAgainReportsNothingMore) {
    CompletePuzzle* popup = openComplete(20, 1, 500);
    // Without this reference, removing the popup from its parent could destroy it before it is
    // added again.
    loom::RefPtr<CompletePuzzle> held(popup);
    popup->removeFromParent();
    manager->getCurrentScene()->addChild(popup, GameManager::kTopOrder);
    frames(2);
    // The first request is still in the queue unanswered, so a count of one means that the second
    // entry added nothing.
    EXPECT_EQ(queuedCount("puzzle/postPuzzleCompleted"), 1);
}

TEST_F(CompletePuzzleTest, AnAnswerAfterThePopupHasGoneStillDropsTheBoard) {
    saveBoard(20, 1);
    // The returned pointer is not kept, so nothing in this test holds the popup when the reply
    // comes in. The board and the record must be handled without it.
    openComplete(20, 1, 500);
    manager->removeAllPopup();
    frames(2);
    ASSERT_TRUE(answer("puzzle/postPuzzleCompleted", true,
                       R"({"packet_status":0,"stage":{"stage":20,"unlock1":1,"play1time":5}})"));
    frames(2);
    EXPECT_FALSE(boardSaved(20, 1));
    ASSERT_NE(UserInfo::getInstance()->getPuzzleStage(20), nullptr);
    EXPECT_EQ(UserInfo::getInstance()->getPuzzleStage(20)->play1time, 5);
    // Removing the popup from outside is not the player leaving it, so no result is recorded.
    EXPECT_TRUE(results.empty());
}

}  // namespace

namespace {

TEST_F(CompletePuzzleTest, TheJigsawScenesCompletionHookOpensThisPopup) {
    GameScreens::install();
    ASSERT_TRUE(JigsawHooks::completePuzzle);
    // The hook returns a BasePopup, so the cast below is what proves which popup was made. A start
    // 1200 hundredths ago gives the 12 seconds expected further down.
    loom::RefPtr<BasePopup> popup(JigsawHooks::completePuzzle(700, 3, now() - 1200));
    auto* complete = dynamic_cast<CompletePuzzle*>(popup.get());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getStage(), 700);
    EXPECT_EQ(complete->getStep(), 3);
    EXPECT_EQ(complete->getPlayTime(), 12);
    // The hooks are static and would outlast this test, so they are emptied again for the tests
    // that run after it.
    JigsawHooks::clear();
    EpisodeMainHooks::clear();
    StageMainHooks::clear();
    ItemBuyHooks::clear();
}

}  // namespace
