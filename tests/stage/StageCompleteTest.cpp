/*
 * Takes the card of a cleared stage through its life: opening it queues the report of the clear,
 * the answer updates the player's figures and leaves notes for the map, and a tapped button closes
 * the card and hands back one result. The usual order is playStage, openComplete, answer, tap,
 * then frames, because the report is queued on opening and the buttons wait for the answer. The
 * player's data in UserInfo and the notes in EpisodeMain are static state shared by the rows of a
 * table, so the loops reset what their checks depend on before the next row.
 */
#include <gtest/gtest.h>

#include "StageCardTestSupport.h"
#include "foundation/ListScrollView.h"
#include "stage/StageComplete.h"

namespace {

using cardtest::StageCardTest;

class StageCompleteTest : public StageCardTest {
protected:
    // Opening is enough to queue the report: tests find "stage/postStageCompleted" in the network
    // queue as soon as this returns.
    StageComplete* openComplete(int stage) { return show(StageComplete::create(stage)); }
    // The order Next, Share, Retry matters, since the first test pairs these buttons by index with
    // its captions and places.
    static std::vector<SpriteButton*> actionButtons(StageComplete* card) {
        return {card->getNextButton(), card->getShareButton(), card->getRetryButton()};
    }
    // Clears the stage: the card opens, the answer comes, the card is left open.
    StageComplete* clearStage(int stage, bool ok, const char* reply = R"({"packet_status":0})") {
        StageComplete* card = openComplete(stage);
        // ASSERT_TRUE returns without a value, so it compiles only in void functions. EXPECT_TRUE
        // records the failure and still lets the card be returned.
        EXPECT_TRUE(answer("stage/postStageCompleted", ok, reply));
        return card;
    }
};

TEST_F(StageCompleteTest, CardShowsTheAnswerThePaintingsAndThePlayTime) {
    setCurrentEpisode(2);
    // With 13 as the best stage, stage 14 is the newest one, which is what makes the first button
    // read "Next" below.
    UserInfo::getInstance()->bestStage = 13;
    StageInfo* info = playStage(14, 4, 125);
    // Three of the four entries hold cells and the third is empty, so three previews are expected.
    // The 125 seconds given to playStage are 2 * 60 + 5, shown as "02:05".
    info->stepResults = {std::string(25, '1'), "1001", "", "0110"};
    StageComplete* card = openComplete(14);
    EXPECT_EQ(card->getAnswerText()->getText(), GameConfig::getInstance()->getStageAnswer(14));
    int previews = 0;
    // The comparison gives true or false, which adds 1 or 0, so the sum is the number of preview
    // nodes.
    for (loom::Node* child : card->getFrameLayer()->getChildren()) previews += child->getName() == "preview";
    EXPECT_EQ(previews, 3) << "one per painted step";
    const auto texts = cardtest::textsOf(card->getFrameLayer());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "You revealed the hidden picture!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "02:05"), texts.end());
    const std::vector<std::string> captions = {"Next", "Share", "Retry"};
    const loom::Vec2 places[] = {{-246, -226}, {-88, -226}, {34, -226}};
    for (int i = 0; i < 3; ++i) {
        SpriteButton* button = actionButtons(card)[i];
        // Stops the test on a missing button, because the next lines read through the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(cardtest::caption(button), captions[i]);
        EXPECT_EQ(button->getPosition(), places[i]);
    }
}

// "Next" needs a stage one above the best one that also has a following stage in its episode: 14
// over 13 passes. Stage 12 lies below the best stage 13, and 20 over 19 is new but ends the
// episode. Stage 1 over 0 is new as well and still reads "Great!".
TEST_F(StageCompleteTest, FirstButtonReadsNextOnlyOnTheNewestStage) {
    struct CaptionCase {
        const char* name;
        int stage;
        int episode;
        int bestStage;
        const char* caption;
    };
    const CaptionCase cases[] = {
        {"newest stage 14", 14, 2, 13, "Next"},
        {"older stage replayed", 12, 2, 13, "Great!"},
        {"first stage", 1, 1, 0, "Great!"},
        {"last stage of the episode", 20, 2, 19, "Great!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentEpisode(c.episode);
        UserInfo::getInstance()->bestStage = c.bestStage;
        // The card is created but not shown here, so the caption has to be settled by create,
        // before any answer.
        loom::RefPtr<StageComplete> card = StageComplete::create(c.stage);
        EXPECT_EQ(cardtest::caption(card->getNextButton()), c.caption);
    }
}

TEST_F(StageCompleteTest, ButtonsWaitForTheAnswer) {
    playStage(14, 4);
    StageComplete* card = openComplete(14);
    EXPECT_NE(progressOverlay(), nullptr);
    for (SpriteButton* button : actionButtons(card)) EXPECT_FALSE(button->isEnabled());
    // Calls the handlers directly, past the disabled buttons, so that the guard inside the
    // handlers is tested and not just the state of the buttons.
    card->onNextHandler();
    card->onShareHandler();
    card->onRetryHandler();
    EXPECT_FALSE(card->isClosing()) << "no button answers before the server";
    // An answer with ok false must release the card as well, otherwise a player without a
    // connection would be stuck under the overlay.
    ASSERT_TRUE(answer("stage/postStageCompleted", false));
    EXPECT_EQ(progressOverlay(), nullptr);
    for (SpriteButton* button : actionButtons(card)) EXPECT_TRUE(button->isEnabled());
}

TEST_F(StageCompleteTest, ReportSendsPiecesOnlyFromJigsawStages) {
    struct PieceCase {
        int stage;
        int pieces;
        std::string sent;  // "" for no "piece"
        int mapPieces;
    };
    // The count goes out only if the stage is a jigsaw stage and at least one piece was found: 20
    // with 3 pieces sends "3", while 21 with 3 and 20 with 0 send no "piece" at all.
    const PieceCase cases[] = {{20, 3, "3", 3}, {21, 3, "", 0}, {20, 0, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        clearMapNotes();
        // Empties the queue of the row before, so that the size of 1 below counts this row's
        // report alone.
        network()->queue.clear();
        StageInfo* info = playStage(c.stage, 4, 88, c.pieces);
        // Has to be set before the card opens, since the report is already queued when
        // openComplete returns.
        info->playIdx = "p-7";
        StageComplete* card = openComplete(c.stage);
        const auto sent = queued("stage/postStageCompleted");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->getParam("stage"), std::to_string(c.stage));
        EXPECT_EQ(sent[0]->getParam("episode"),
                  std::to_string(GameConfig::getInstance()->getStageToEpisode(c.stage)));
        EXPECT_EQ(sent[0]->getParam("step"), "4");
        EXPECT_EQ(sent[0]->getParam("playtime"), "88");
        EXPECT_EQ(sent[0]->getParam("playidx"), "p-7");
        EXPECT_EQ(sent[0]->getParam("piece"), c.sent);
        // The check above compares with "" for a report without pieces and can't tell a missing
        // parameter from an empty one. The raw text shows whether the name was sent.
        EXPECT_EQ(sent[0]->paramsText().find("\"piece\"") != std::string::npos, !c.sent.empty());
        ASSERT_TRUE(answer("stage/postStageCompleted", true));
        EXPECT_EQ(EpisodeMain::m_PieceCount, c.mapPieces);
        manager->removeAllPopup();
        (void)card;
    }
}

// A following stage is left only after a clear of the newest stage that doesn't finish the
// episode: 14 gives 15. A replay, the episode's last stage or "episode_completed" in the reply
// leaves 0. Share behaves like Next here.
TEST_F(StageCompleteTest, NextAndShareLeaveTheFollowingStageForTheMap) {
    struct NextCase {
        const char* name;
        int stage;
        int episode;
        int bestStage;
        const char* reply;
        bool share;
        int nextStage;
    };
    const NextCase cases[] = {
        {"newest stage 14, Next", 14, 2, 13, R"({"packet_status":0})", false, 15},
        {"newest stage 14, Share", 14, 2, 13, R"({"packet_status":0})", true, 15},
        {"older stage replayed", 12, 2, 13, R"({"packet_status":0})", false, 0},
        {"last stage of the episode", 20, 2, 19, R"({"packet_status":0})", false, 0},
        {"episode completed", 14, 2, 13, R"({"packet_status":0,"episode_completed":1})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMapNotes();
        // Closed cards add to this list, so it has to be empty for the single result expected
        // below.
        results.clear();
        setCurrentEpisode(c.episode);
        UserInfo::getInstance()->bestStage = c.bestStage;
        playStage(c.stage, 4);
        StageComplete* card = clearStage(c.stage, true, c.reply);
        // A clear raises the best stage but never lowers it: 14 over 13 gives 14, while a replay
        // of 12 keeps 13.
        EXPECT_EQ(UserInfo::getInstance()->bestStage, std::max(c.bestStage, c.stage));
        tap(c.share ? card->getShareButton() : card->getNextButton());
        frames(kCloseFrames);
        // The following stage travels through this note and not through the result, whose stage
        // stays 0.
        EXPECT_EQ(EpisodeMain::m_NextStage, c.nextStage);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].stage, 0) << "the stage scene goes back to the map";
        EXPECT_FALSE(results[0].confirmed);
    }
}

TEST_F(StageCompleteTest, RetryHandsTheStageConfirmedOnce) {
    playStage(14, 4);
    StageComplete* card = clearStage(14, true);
    tap(card->getRetryButton());
    // The tap has already started the closing, so this second retry and the Next after it must
    // neither add a result nor leave a stage for the map.
    card->onRetryHandler();
    card->onNextHandler();
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stage, 14);
    EXPECT_TRUE(results[0].confirmed);
    EXPECT_EQ(EpisodeMain::m_NextStage, 0) << "a retry leaves no stage for the map";
}

// The stage is noted if it had no star before this clear, whether its record was missing or just
// empty. A record with 3 stars leaves the note at 0.
TEST_F(StageCompleteTest, FirstClearIsNotedForTheMap) {
    struct FirstCase {
        const char* name;
        bool record;
        int star;
        bool ok;
        int updateStage;
    };
    const FirstCase cases[] = {
        {"no record, server", false, 0, true, 7},
        {"record without star, server", true, 0, true, 7},
        {"record without star, local store", true, 0, false, 7},
        {"cleared before", true, 3, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMapNotes();
        // Records outlive a row, and the "no record" case needs the list to hold none.
        UserInfo::getInstance()->stages.clear();
        if (c.record) setRecord(7, c.star, c.star ? 50 : 0);
        playStage(7, 4, 60);
        StageComplete* card = openComplete(7);
        // The local store counts the clear in the records before the card hears its answer.
        if (!c.ok && c.record) setRecord(7, 3, 60);
        ASSERT_TRUE(answer("stage/postStageCompleted", c.ok));
        EXPECT_EQ(EpisodeMain::m_UpdateStage, c.updateStage);
        manager->removeAllPopup();
        (void)card;
    }
}

// Without a server the card decides by itself: the stage must be the last of its episode and have
// no star yet, as 20 with 0 stars. With a server only the reply counts, so 19 completes the
// episode when told so and 20 doesn't when the field is missing or 0.
TEST_F(StageCompleteTest, LastStageOfTheEpisodeOfflineCompletesTheEpisodeOnItsFirstClear) {
    struct EpisodeCase {
        const char* name;
        int stage;
        int star;
        bool ok;
        const char* reply;
        bool completed;
    };
    const EpisodeCase cases[] = {
        {"offline, never cleared", 20, 0, false, "", true},
        {"offline, cleared before", 20, 3, false, "", false},
        {"offline, not the last stage", 19, 0, false, "", false},
        {"server says so", 19, 0, true, R"({"packet_status":0,"episode_completed":1})", true},
        {"server says nothing", 20, 0, true, R"({"packet_status":0})", false},
        {"server says 0", 20, 0, true, R"({"packet_status":0,"episode_completed":0})", false},
    };
    setCurrentEpisode(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row ends with the flag set and the second expects it unset, so each row starts
        // from cleared notes.
        clearMapNotes();
        UserInfo::getInstance()->stages.clear();
        setRecord(c.stage, c.star, c.star ? 50 : 0);
        playStage(c.stage, 4);
        StageComplete* card = clearStage(c.stage, c.ok, c.reply);
        EXPECT_EQ(EpisodeMain::m_EpisodeCompleted, c.completed);
        manager->removeAllPopup();
        (void)card;
    }
}

// One wand comes back, up to 5. Going from 4 to 5 fills the set and turns the waiting time from
// 900 to -1, whereas 3 to 4 keeps the 700 running. During a membership neither figure moves.
TEST_F(StageCompleteTest, ClearGivesTheWandBack) {
    struct WandCase {
        const char* name;
        int brush;
        int brushTime;
        int membership;
        int brushAfter;
        int timeAfter;
    };
    const WandCase cases[] = {
        {"5 of 5", 5, -1, 0, 5, -1},
        {"4 of 5", 4, 900, 0, 5, -1},
        {"3 of 5", 3, 700, 0, 4, 700},
        {"unlimited", 3, 700, 1, 3, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playStage(8, 4);
        StageComplete* card = openComplete(8);
        // Set right before the answer, so the game clock does not move them meanwhile.
        UserInfo* user = UserInfo::getInstance();
        user->brush = c.brush;
        user->brushTime = c.brushTime;
        user->membershipType = c.membership;
        user->membershipLeftSeconds = c.membership ? 3600 : 0;
        ASSERT_TRUE(answer("stage/postStageCompleted", true));
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(user->brushTime, c.timeAfter);
        // Nothing more on a second hearing.
        rapidjson::Document again;
        again.SetObject();
        // Hands the card a second successful answer directly. In the "3 of 5" row the first answer
        // made 4, and a repeated gift would show here as 5.
        card->onRequestCompleted(true, again);
        EXPECT_EQ(user->brush, c.brushAfter);
        manager->removeAllPopup();
    }
}

TEST_F(StageCompleteTest, ClearCountsEvenWhenTheCardWasTakenAwayFirst) {
    UserInfo* user = UserInfo::getInstance();
    user->brush = 2;
    user->bestStage = 6;
    playStage(7, 4);
    StageComplete* card = openComplete(7);
    // Holds a reference of its own, so the card can still be examined after it has closed and left
    // the scene.
    loom::RefPtr<StageComplete> watched(card);
    // The back key, say: the loading overlay covers the close button.
    card->onClose();
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    // Raises an overlay on behalf of another screen. The late answer must leave it alone, because
    // the closed card no longer owns what is on display.
    manager->showProgress(false);
    ASSERT_TRUE(answer("stage/postStageCompleted", true, R"({"packet_status":0,"friends":[{"A":"1"}]})"));
    // The player's figures still move, 2 wands to 3 and best stage 6 to 7, although the card
    // itself must no longer draw anything.
    EXPECT_EQ(user->brush, 3);
    EXPECT_EQ(user->bestStage, 7);
    EXPECT_EQ(EpisodeMain::m_UpdateStage, 7);
    EXPECT_FALSE(watched->getNextButton()->isEnabled()) << "the gone card shows nothing";
    EXPECT_EQ(watched->getRankLayer()->getChildByTag(StagePopup::kRankListTag), nullptr);
    EXPECT_NE(progressOverlay(), nullptr) << "another screen's overlay stays";
    EXPECT_EQ(results.size(), 1u);
    manager->hideProgress();
}

// The two friends in the server's reply make two rows. With an empty failed reply, the record set
// for stage 3 makes the only row.
TEST_F(StageCompleteTest, RankingComesFromTheServerOrTheOwnRecord) {
    struct RankCase {
        const char* name;
        bool ok;
        const char* reply;
        int rows;
        bool invite;
    };
    const RankCase cases[] = {
        {"server ranking", true, R"({"packet_status":0,"friends":[{"A":"1","C":5},{"A":"77","C":9}]})", 2,
         false},
        {"local store", false, "", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRecord(3, 3, 41);
        playStage(3, 4);
        StageComplete* card = clearStage(3, c.ok, c.reply);
        // The cast gives null both for a missing child and for a node of another type, so the
        // check below covers the two before the list is read.
        auto* list =
            dynamic_cast<ListScrollView*>(card->getRankLayer()->getChildByTag(StagePopup::kRankListTag));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getTotalCount(), c.rows);
        manager->removeAllPopup();
    }
}

TEST_F(StageCompleteTest, ClearIsReportedOnceHoweverOftenTheCardEnters) {
    playStage(7, 4);
    StageComplete* card = openComplete(7);
    // Removing the card from the scene drops the scene's reference. This one keeps the card alive
    // until it is added again.
    loom::RefPtr<StageComplete> keep(card);
    // The parent has to be read before the removal, which clears it.
    loom::Node* scene = card->getParent();
    card->removeFromParentAndCleanup(false);
    // Adding the card again makes it enter a second time, and the queue must still hold just the
    // first report.
    scene->addChild(card, GameManager::kTopOrder);
    frames(2);
    EXPECT_EQ(queued("stage/postStageCompleted").size(), 1u);
}

}  // namespace
