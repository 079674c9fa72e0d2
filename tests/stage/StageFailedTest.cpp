/*
 * Checks the card of a failed stage: its tiles, the report it sends with the reason, and the
 * result it hands back. As with the card of a cleared stage, opening queues the report, the answer
 * enables the retry button, and a result arrives once the closing frames have run. Retry hands
 * over stage, step and wands, while the close button hands over a result with stage 0.
 */
#include <gtest/gtest.h>

#include "StageCardTestSupport.h"
#include "foundation/ListScrollView.h"
#include "stage/StageFailed.h"

namespace {

using cardtest::StageCardTest;

class StageFailedTest : public StageCardTest {
protected:
    StageFailed* openFailed(int stage, int failType) { return show(StageFailed::create(stage, failType)); }

    // Tile pictures and letters of the card, in their order.
    static std::vector<std::string> tiles(StageFailed* card) {
        std::vector<std::string> found;
        // One pass looks for both kinds of tile, so pictures and letters stay in the order of the
        // children.
        for (loom::Node* child : card->getFrameLayer()->getChildren()) {
            const std::string picture = cardtest::picturePath(child);
            if (picture == "images/popup/stage/cbg_step_bg.png") found.push_back("done");
            // The width of 112 is what tells a tile's letter from the card's other texts. If the
            // card lays out its tiles with another width, the letters drop out of this list.
            if (auto* box = dynamic_cast<TextBox*>(child); box && box->getBoxWidth() == 112)
                found.push_back(box->getText());
        }
        return found;
    }
};

TEST_F(StageFailedTest, TilesShowWhichStepsWereDone) {
    struct TileCase {
        int step;
        std::vector<std::string> tiles;
    };
    // Steps before the current one are done and the current one still shows its letter: at step 3,
    // A and B are done while C and D remain.
    const TileCase cases[] = {
        {1, {"A", "B", "C", "D"}},
        {3, {"done", "done", "C", "D"}},
        {4, {"done", "done", "done", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        playStage(12, c.step);
        loom::RefPtr<StageFailed> card = StageFailed::create(12, 2);
        EXPECT_EQ(tiles(card.get()), c.tiles);
        const auto texts = cardtest::textsOf(card->getFrameLayer());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "?"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Out of marbles. Try again!"), texts.end());
        EXPECT_EQ(card->getWandCount(), 5);
        ASSERT_NE(card->getRetryButton(), nullptr);
        EXPECT_EQ(cardtest::caption(card->getRetryButton()), "Retry");
        EXPECT_EQ(card->getRetryButton()->getPosition(), loom::Vec2(-135, -226));
    }
}

TEST_F(StageFailedTest, ReportCarriesTheReason) {
    struct ReasonCase {
        int failType;
        const char* sent;
    };
    // The reason is a number on the card and goes out as text, like the other values of the
    // report.
    for (const auto& c : {ReasonCase{2, "2"}, ReasonCase{3, "3"}}) {
        SCOPED_TRACE(c.failType);
        network()->queue.clear();
        StageInfo* info = playStage(12, 3, 140);
        info->playIdx = "p-2";
        StageFailed* card = openFailed(12, c.failType);
        const auto sent = queued("stage/postStageFailed");
        ASSERT_EQ(sent.size(), 1u);
        // Compares the whole text, so a changed order of the parameters or an added one fails here
        // too.
        EXPECT_EQ(sent[0]->paramsText(),
                  std::string(R"({"cmd":"stage/postStageFailed","stage":"12","episode":"2",)") +
                      R"("step":"3","playtime":"140","playidx":"p-2","failedtype":")" + c.sent + "\"}");
        EXPECT_TRUE(sent[0]->offlineCapable);
        EXPECT_NE(progressOverlay(), nullptr);
        manager->removeAllPopup();
        // This test gives no answer, so the overlay has to be taken down by hand, or it would
        // still be up for the next row.
        manager->hideProgress();
        (void)card;
    }
}

TEST_F(StageFailedTest, RetryWaitsForTheAnswerAndHandsStageStepAndWands) {
    struct RetryCase {
        const char* name;
        bool ok;
        int wands;
    };
    const RetryCase cases[] = {{"server", true, 2}, {"local store", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // Set before the card opens. With 0 wands the card still hands the stage over, so whoever
        // receives the result has to look at wandCount.
        UserInfo::getInstance()->brush = c.wands;
        playStage(12, 3);
        StageFailed* card = openFailed(12, 2);
        EXPECT_FALSE(card->getRetryButton()->isEnabled());
        // Goes past the disabled button to test the handler's own guard: before the answer the
        // card must not begin to close.
        card->onRetryHandler();
        EXPECT_FALSE(card->isClosing());
        ASSERT_TRUE(answer("stage/postStageFailed", c.ok));
        EXPECT_TRUE(card->getRetryButton()->isEnabled());
        EXPECT_EQ(progressOverlay(), nullptr);
        tap(card->getRetryButton());
        // A second retry during the closing must not add a second result.
        card->onRetryHandler();
        frames(kCloseFrames);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].stage, 12);
        EXPECT_EQ(results[0].step, 3);
        EXPECT_EQ(results[0].wandCount, c.wands);
    }
}

TEST_F(StageFailedTest, OfflineCardOfAStageClearedBeforeListsTheOwnBestTime) {
    setRecord(12, 3, 95);
    playStage(12, 2);
    StageFailed* card = openFailed(12, 3);
    ASSERT_TRUE(answer("stage/postStageFailed", false));
    auto* list = dynamic_cast<ListScrollView*>(card->getRankLayer()->getChildByTag(StagePopup::kRankListTag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTotalCount(), 1);
    // The row with tag 1 is the player's own, and the recorded 95 seconds read as 1 * 60 + 35,
    // "01:35".
    EXPECT_EQ(cardtest::textsOf(list->getChildByTag(1)), (std::vector<std::string>{"Me", "01:35"}));
}

TEST_F(StageFailedTest, CloseButtonHandsTheClearedResultAndALateAnswerCallsNobody) {
    playStage(12, 2);
    StageFailed* card = openFailed(12, 2);
    loom::RefPtr<StageFailed> watched(card);
    // The overlay lies over the close button until the answer comes, so it is hidden first to let
    // the tap through.
    manager->hideProgress();
    tap(card->getFrameLayer()->getChildByTag(StagePopup::kCloseTag));
    frames(kCloseFrames);
    // The answer arrives after the card has gone. There must still be one result, and the retry
    // button of the kept card must stay disabled.
    ASSERT_TRUE(answer("stage/postStageFailed", true, R"({"friends":[]})"));
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stage, 0);
    EXPECT_EQ(results[0].wandCount, 0);
    EXPECT_FALSE(watched->getRetryButton()->isEnabled());
}

}  // namespace
