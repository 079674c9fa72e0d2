/*
 * Runs the start, complete, failed and step cards from request to result. A test scripts a server
 * reply or takes the network away, sets up the player and the stage being played, shows a card and
 * pumps the loop until the answer or the closing has arrived. It then checks what was sent, what
 * the card shows and what it left in shared state such as UserInfo, EpisodeMain and the settings.
 * Buttons are worked by calling the card's handlers directly. Closings are collected in results
 * and stage starts in loads.
 */
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AdsUtil.h"
#include "core/GameConfig.h"
#include "core/LoginUtil.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserStage.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "network/NetworkTestSupport.h"
#include "stage/StageCardHooks.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageInfo.h"
#include "stage/StageStart.h"
#include "stage/StepClear.h"

namespace {

using gk::StandInActivity;

// The stage cards through the real request queue: the loopback game server answers, or, with the
// stand-in activity offline, the local store does. Ads and sharing go to the stand-in activity.
class StageCardsFlowTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        loom::Settings::getInstance()->setString("language_code", "en");
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        // The configuration is shared with other tests, so its size is kept here before the change
        // and put back in TearDown.
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(640, 1100);
        config->setStageJson();
        TimerUtil::getInstance()->initTimer();
        // AdsUtil and LoginUtil are singletons; dropping them before and after a test keeps their
        // state from passing between tests.
        AdsUtil::destroyInstance();
        LoginUtil::destroyInstance();
        clearMapNotes();
        GameManager::stageInfo = nullptr;
        // Records the stage number in place of loading it; step and the fresh flag are ignored
        // here.
        StageCardHooks::m_StageLoader = [this](int stage, int, bool) { loads.push_back(stage); };
    }
    void TearDown() override {
        // The loader's lambda holds this fixture, so the hook must be emptied before the fixture
        // goes.
        StageCardHooks::m_StageLoader = nullptr;
        GameManager::stageInfo = nullptr;
        clearMapNotes();
        AdsUtil::destroyInstance();
        LoginUtil::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
        NetworkTest::TearDown();
    }

    // The cards leave these notes in static members, so a value from one test would otherwise be
    // read as the result of the next.
    static void clearMapNotes() {
        EpisodeMain::m_NextStage = 0;
        EpisodeMain::m_UpdateStage = 0;
        EpisodeMain::m_PieceCount = 0;
        EpisodeMain::m_EpisodeCompleted = false;
    }
    template <class Card>
    Card* show(Card* card) {
        // Set before the card is shown, so that a card that closes by itself, like the step
        // banner, is recorded too.
        card->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(card, true);
        return card;
    }
    static StageInfo* playStage(int stage, int step, int playTime) {
        StageInfo* info =
            StageInfo::create(stage, GameConfig::getInstance()->getStageInfo(stage).definition, step, 0);
        info->episode = GameConfig::getInstance()->getStageToEpisode(stage);
        info->step = step;
        info->playTime = playTime;
        GameManager::stageInfo = info;
        return info;
    }
    // Adds a record without looking for an existing one, so call it once per stage.
    static void setRecord(int stage, int star, int playtime) {
        auto record = std::make_shared<UserStage>();
        record->stage = stage;
        record->star = star;
        record->playtime = playtime;
        UserInfo::getInstance()->stages.push_back(record);
    }
    // Null when the rank layer has no list, as when it shows a message instead.
    static ListScrollView* rankList(StagePopup* card) {
        return dynamic_cast<ListScrollView*>(card->getRankLayer()->getChildByTag(StagePopup::kRankListTag));
    }
    // Returns copies, in the order of the calls, so they stay valid after the log is cleared.
    static std::vector<gk::ActivityCallRecord> callsOf(const std::string& method) {
        std::vector<gk::ActivityCallRecord> found;
        for (const auto& record : StandInActivity::records())
            if (record.method == method) found.push_back(record);
        return found;
    }
    // Later matches overwrite earlier ones. The pointer leads to one copy shared by all calls, so
    // read it before asking for another command.
    const ReceivedRequest* lastOf(const std::string& cmd) {
        static ReceivedRequest found;
        for (const ReceivedRequest& request : server.received())
            if (request.cmd == cmd) found = request;
        return found.cmd == cmd ? &found : nullptr;
    }

    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
    std::vector<Result> results;
    std::vector<int> loads;
};

TEST_F(StageCardsFlowTest, StartCardShowsTheServersRankingThenPlays) {
    // Scripted before the card is shown, because showing it is what sends the request.
    server.script("stage/getStageInfo",
                  {ServerReply::json(
                      R"({"packet_status":0,"friends":[{"A":"12","B":3,"C":70},{"A":"77","B":3,"C":90}]})")});
    StageStart* card = show(StageStart::create(31));
    ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
    const ReceivedRequest* asked = lastOf("stage/getStageInfo");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->param("stage"), "31");
    EXPECT_EQ(asked->param("episode"), "3");
    ASSERT_NE(rankList(card), nullptr);
    EXPECT_EQ(rankList(card)->getTotalCount(), 2);
    EXPECT_TRUE(card->getPlayButton()->isEnabled());
    // The start must carry the card's own stage, 31, and happen once.
    card->onPlayHandler();
    EXPECT_EQ(loads, std::vector<int>{31});
}

TEST_F(StageCardsFlowTest, WithoutAConnectionTheLocalStoreAnswersAndPlayStillWorks) {
    // Comes before the card is made, so that its request already goes to the local store; the
    // empty list of received requests below confirms that the server saw nothing.
    StandInActivity::setNetworkConnected(false);
    StageStart* card = show(StageStart::create(31));
    ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(card->getPlayButton()->isEnabled());
    EXPECT_NE(card->getRankLayer()->getChildByTag(StagePopup::kInviteTag), nullptr)
        << "never cleared: the no-friends message with the invite";
    EXPECT_EQ(noticeOnScreen(), nullptr) << "offline-capable: no notice";
}

// Offline the local store counts the clear in the player's records before the card hears its
// answer; the card still knows it was the first clear.
TEST_F(StageCardsFlowTest, OfflineFirstClearOfTheEpisodesLastStage) {
    StandInActivity::setNetworkConnected(false);
    // Stage 20 closes episode 2 here. With the best stage at 19 and an empty record for 20, the
    // clear counts as a first one: the best stage moves to 20 and the episode is marked completed.
    UserEpisode* episode = UserEpisode::create();
    episode->episode = 2;
    UserInfo* user = UserInfo::getInstance();
    user->currentEpisode = episode;
    user->bestStage = 19;
    setRecord(20, 0, 0);
    playStage(20, 4, 64);
    StageComplete* card = show(StageComplete::create(20));
    ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
    EXPECT_EQ(user->getStageCount(20), 3) << "the local store took the clear";
    EXPECT_EQ(EpisodeMain::m_UpdateStage, 20);
    EXPECT_TRUE(EpisodeMain::m_EpisodeCompleted);
    EXPECT_EQ(user->bestStage, 20);
    ASSERT_NE(rankList(card), nullptr) << "the own new record is the one row";
    EXPECT_EQ(rankList(card)->getTotalCount(), 1);
    card->onNextHandler();
    // Compare the share test, where clearing stage 7 leaves 8 as the next stage.
    EXPECT_EQ(EpisodeMain::m_NextStage, 0) << "the last stage of an episode opens nothing by itself";
}

TEST_F(StageCardsFlowTest, ServerAnswersTheFailureAndRetryHandsTheWands) {
    server.script("stage/postStageFailed", {ServerReply::json(R"({"packet_status":0,"friends":[]})")});
    // The brushes the player owns come back as wandCount in the closing result, which is why both
    // are 3.
    UserInfo::getInstance()->brush = 3;
    // Step and play idx of the request come from this stage info, the failed type from the second
    // argument of create.
    StageInfo* info = playStage(12, 3, 140);
    info->playIdx = "p-12";
    StageFailed* card = show(StageFailed::create(12, 2));
    ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
    const ReceivedRequest* sent = lastOf("stage/postStageFailed");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->param("failedtype"), "2");
    EXPECT_EQ(sent->param("step"), "3");
    EXPECT_EQ(sent->param("playidx"), "p-12");
    EXPECT_TRUE(card->getRetryButton()->isEnabled());
    card->onRetryHandler();
    // The result does not have to be there when the handler returns, so the loop is pumped until
    // it is.
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].stage, 12);
    EXPECT_EQ(results[0].step, 3);
    EXPECT_EQ(results[0].wandCount, 3);
}

TEST_F(StageCardsFlowTest, StepBannerTakesThePlayIdxAndCloses) {
    server.script("stage/postStageUpdate", {ServerReply::json(R"({"packet_status":0,"playidx":"p-88"})")});
    StageInfo* info = playStage(12, 1, 20);
    show(StepClear::create(1));
    // No handler is called: the banner has to close on its own after the answer, and the play idx
    // from the reply must by then be in the stage info.
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(info->playIdx, "p-88");
    ASSERT_NE(lastOf("stage/postStageUpdate"), nullptr);
    EXPECT_EQ(lastOf("stage/postStageUpdate")->param("playtime"), "20");
}

TEST_F(StageCardsFlowTest, InterstitialFollowsEveryOtherStageStart) {
    struct AdCase {
        const char* name;
        int startsCounted;
        int lastAdStage;
        bool adReady;
        bool countersReset;
        bool played;
    };
    // An ad is due when at least two starts are counted and the stage, 5 here, is above the one
    // with the last ad. A due ad resets the count to 0 and notes stage 5 even if nothing was
    // loaded to play; if not due, both values stay as they were, as with a last stage of 5.
    const AdCase cases[] = {
        {"due and ready", 2, 4, true, true, true},
        {"due, nothing loaded", 3, 4, false, true, false},
        {"one start only", 1, 4, true, false, false},
        {"not above the last one", 2, 5, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // callsOf reads the whole log, so an ad played in one case would be counted again in the
        // next.
        StandInActivity::clearRecords();
        AdsUtil::destroyInstance();
        loom::Settings* settings = loom::Settings::getInstance();
        // Both counters must be in place before the card is shown, since the single frame run
        // after it already has to settle the ad.
        settings->setInt("stage_interstitial", c.startsCounted);
        settings->setInt("play_stage_interstitial", c.lastAdStage);
        StandInActivity::setAdReady(AdsUtil::kStageInterstitial, c.adReady);
        TimerUtil::getInstance()->initTimer();
        TimerUtil::getInstance()->update(2.0f);
        playStage(5, 4, 30);
        StageComplete* card = show(StageComplete::create(5));
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        // The default of -1 tells a missing setting from one that was reset to 0.
        EXPECT_EQ(settings->getInt("stage_interstitial", -1), c.countersReset ? 0 : c.startsCounted);
        EXPECT_EQ(settings->getInt("play_stage_interstitial", -1), c.countersReset ? 5 : c.lastAdStage);
        const auto plays = callsOf("playAds");
        ASSERT_EQ(plays.size(), c.played ? 1u : 0u);
        if (c.played) {
            EXPECT_EQ(plays[0].texts, std::vector<std::string>{"stage_interstitial"});
        }
        // Waits for the card's request to be answered, so that it is not still open when the next
        // case begins.
        ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
        manager->removeAllPopup();
    }
}

TEST_F(StageCardsFlowTest, ShareSharesTheStageAndLeavesForTheMap) {
    UserInfo::getInstance()->bestStage = 6;
    playStage(7, 4, 30);
    StageComplete* card = show(StageComplete::create(7));
    ASSERT_TRUE(pumpUntil([&] { return card->hasAnswer(); }));
    // The second call stands for a double tap; it must neither share again nor close the card
    // twice.
    card->onShareHandler();
    card->onShareHandler();
    const auto shares = callsOf("sharedImageAndURL");
    ASSERT_EQ(shares.size(), 1u) << "a guest shares the picture, once";
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.size(), 1u);
    // Stage 0 in the result means no stage to play, so the player goes to the map, which finds
    // stage 8 noted as next.
    EXPECT_EQ(results[0].stage, 0);
    EXPECT_EQ(EpisodeMain::m_NextStage, 8);
}

}  // namespace
