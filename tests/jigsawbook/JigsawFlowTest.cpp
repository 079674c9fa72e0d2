#include <memory>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/LoginUtil.h"
#include "core/TimerUtil.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "jigsawbook/CompletePuzzle.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "network/NetworkTestSupport.h"

namespace {

using gk::StandInActivity;

// The unlock and completion popups through the real request queue: the loopback game server
// answers, or, with the stand-in activity offline, the local store does. Sharing goes to the
// stand-in activity.
class JigsawFlowTest : public NetworkTest {
protected:
    // The singletons outlive a single test, so the login state and the popup hooks are reset here
    // and again in TearDown. A bestStage of 100 puts the jigsaws used below, 20, 30 and 40, behind
    // the player.
    void SetUp() override {
        NetworkTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        LoginUtil::destroyInstance();
        JigsawBookHooks::clear();
        UserInfo::getInstance()->bestStage = 100;
    }
    void TearDown() override {
        LoginUtil::destroyInstance();
        JigsawBookHooks::clear();
        NetworkTest::TearDown();
    }

    // The callback is set before the popup is shown, so even an early close lands in results. It
    // captures the fixture, which therefore has to outlive the popup.
    template <class Popup>
    Popup* show(Popup* popup) {
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(popup, true);
        return popup;
    }
    static std::vector<gk::ActivityCallRecord> callsOf(const std::string& method) {
        std::vector<gk::ActivityCallRecord> found;
        for (const auto& record : StandInActivity::records())
            if (record.method == method) found.push_back(record);
        return found;
    }
    // Returns the latest matching request, or null when there was none. The pointer refers to one
    // static copy that the next call overwrites, so read what you need from it before asking for
    // another command.
    const ReceivedRequest* lastOf(const std::string& cmd) {
        static ReceivedRequest found;
        found = ReceivedRequest();
        for (const ReceivedRequest& request : server.received())
            if (request.cmd == cmd) found = request;
        return found.cmd == cmd ? &found : nullptr;
    }
    static std::shared_ptr<PuzzleStage> record(int stage) {
        return UserInfo::getInstance()->getPuzzleStage(stage);
    }
    // Has to match the settings key under which the popups look for a half-played board: stage 20
    // at step 1 gives "77_20_1".
    static std::string boardKey(int stage, int step) {
        return "77_" + std::to_string(stage) + "_" + std::to_string(step);
    }
    // The 8x8 size of jigsaw 30 unlocked by the server, with 100 pieces to pay from.
    void unlockOnline() {
        // The reply's count of 36 is what remains of 100 pieces after paying 64, one for each
        // piece of an 8x8 jigsaw.
        server.script(
            "puzzle/postPuzzleUnlock",
            {ServerReply::json(R"({"packet_status":0,"stage":{"stage":30,"unlock2":1},"piece":36})")});
        UserInfo::getInstance()->piece = 100;
        UnlockJigsaw* popup = show(UnlockJigsaw::create(30, 2));
        popup->onBuyHandler();
        ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
        // Emptied so that a later wait on results in the same test sees the next popup's close and
        // not this one.
        results.clear();
    }
    // Unlocks the size offline, so the local store holds the jigsaw's row.
    void unlockOffline(int stage, int step) {
        UnlockJigsaw* popup = show(UnlockJigsaw::create(stage, step));
        popup->onBuyHandler();
        // Offline the popup closes once the local store has answered.
        ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
        results.clear();
    }

    std::vector<Result> results;
};

// The piece count is taken from the reply and unlock2 is merged into a record that did not exist
// before. unlock1 has to stay false, as the reply did not mention it.
TEST_F(JigsawFlowTest, TheServersUnlockSetsTheCountAndTheRecord) {
    unlockOnline();
    const ReceivedRequest* sent = lastOf("puzzle/postPuzzleUnlock");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->param("stage"), "30");
    EXPECT_EQ(sent->param("step"), "2");
    EXPECT_EQ(sent->param("episode"), "3");
    EXPECT_EQ(UserInfo::getInstance()->piece, 36);
    ASSERT_NE(record(30), nullptr);
    EXPECT_TRUE(record(30)->unlock2);
    EXPECT_FALSE(record(30)->unlock1);
}

TEST_F(JigsawFlowTest, OfflineTheLocalStoreUnlocksAndChargesOnce) {
    StandInActivity::setNetworkConnected(false);
    UserInfo::getInstance()->piece = 100;
    UnlockJigsaw* popup = show(UnlockJigsaw::create(40, 2));
    // The second call arrives while the first is still waiting for the local store. One charge
    // leaves 100 - 64 = 36 pieces, so any other count means the repeat was not ignored.
    popup->onBuyHandler();
    popup->onBuyHandler();
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    // Shows that the local store gave the answer: the loopback server runs throughout and would
    // have recorded a request.
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(UserInfo::getInstance()->piece, 36);
    ASSERT_NE(record(40), nullptr);
    EXPECT_TRUE(record(40)->unlock2);
    EXPECT_EQ(noticeOnScreen(), nullptr);
}

TEST_F(JigsawFlowTest, TheServersCompletionMergesTheRecordAndShareSharesOnce) {
    server.script(
        "puzzle/postPuzzleCompleted",
        {ServerReply::json(R"({"packet_status":0,"stage":{"stage":20,"unlock1":1,"play1time":95}})")});
    // The board's content does not matter here, just that the key exists, so its removal after the
    // completion can be seen.
    loom::Settings::getInstance()->setString(boardKey(20, 1), "0101");
    // The timer counts hundredths of a second: a start 9500 ticks back is sent as a playtime of 95
    // seconds.
    const int start = TimerUtil::getInstance()->getTimer() - 9500;
    CompletePuzzle* popup = show(CompletePuzzle::create(20, 1, start));
    // Showing the popup is enough to send the completion. The share button becomes enabled once
    // the answer has been handled, so the checks below wait for that.
    ASSERT_TRUE(pumpUntil([&] { return popup->getShareButton()->isEnabled(); }));
    const ReceivedRequest* sent = lastOf("puzzle/postPuzzleCompleted");
    ASSERT_NE(sent, nullptr);
    // Compares the order of the parameters as well as their names, so adding or moving one in the
    // request fails here.
    EXPECT_EQ(sent->keys(), (std::vector<std::string>{"cmd", "stage", "episode", "step", "playtime",
                                                      "sessionkey", "version", "devicetype"}));
    EXPECT_EQ(sent->param("playtime"), "95");
    EXPECT_FALSE(loom::Settings::getInstance()->hasKey(boardKey(20, 1)));
    ASSERT_NE(record(20), nullptr);
    EXPECT_EQ(record(20)->play1time, 95);
    // The calls come back to back, before the popup has had a chance to close. The activity must
    // see one share, and the close that follows must be reported once.
    popup->onShareHandler();
    popup->onShareHandler();
    EXPECT_EQ(callsOf("sharedImageAndURL").size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(JigsawFlowTest, OfflineTheCompletionIsKeptLocallyAndTheBoardDropped) {
    StandInActivity::setNetworkConnected(false);
    UserInfo::getInstance()->piece = 100;
    // Size 1 is paid for first, so the completion finds a row in the local store to update. The
    // record read back must then hold both the unlock and the time.
    unlockOffline(30, 1);
    loom::Settings::getInstance()->setString(boardKey(30, 1), "1111");
    const int start = TimerUtil::getInstance()->getTimer() - 4200;
    CompletePuzzle* popup = show(CompletePuzzle::create(30, 1, start));
    ASSERT_TRUE(pumpUntil([&] { return popup->getShareButton()->isEnabled(); }));
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(loom::Settings::getInstance()->hasKey(boardKey(30, 1)));
    ASSERT_NE(record(30), nullptr);
    EXPECT_TRUE(record(30)->unlock1);
    // 4200 ticks of a hundredth of a second make 42 seconds.
    EXPECT_EQ(record(30)->play1time, 42);
    EXPECT_TRUE(results.empty()) << "the popup waits for the player";
}

// The refusal deliberately carries an unlocked stage and a count of 0. Code that merged the reply
// without looking at packet_status would set unlock2 and empty the player's pieces, and the checks
// below would catch both.
TEST_F(JigsawFlowTest, ARefusedUnlockSaysSoAndChangesNothing) {
    server.script("puzzle/postPuzzleUnlock",
                  {ServerReply::json(R"({"packet_status":3,"stage":{"stage":30,"unlock2":1},"piece":0})")});
    UserInfo::getInstance()->piece = 100;
    UnlockJigsaw* popup = show(UnlockJigsaw::create(30, 2));
    // Holds a reference so that the wait below can keep asking the popup for its state even if it
    // leaves the scene meanwhile.
    loom::RefPtr<UnlockJigsaw> held(popup);
    popup->onBuyHandler();
    ASSERT_TRUE(pumpUntil([&] { return !popup->isUnlockPending(); }));
    ASSERT_NE(lastOf("puzzle/postPuzzleUnlock"), nullptr);
    NoticePopup* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr) << "the player hears that the unlock did not go through";
    EXPECT_EQ(notice->getPopupType(), POPUP_PAYMENT_CANCEL);
    EXPECT_EQ(UserInfo::getInstance()->piece, 100);
    // Either outcome is accepted: no record at all, or one in which the size is still locked.
    EXPECT_TRUE(record(30) == nullptr || !record(30)->unlock2);
    // The popup waits for the player, who may try again or close it.
    EXPECT_FALSE(popup->isClosing());
    EXPECT_TRUE(results.empty());
}

// When the server gives a packet_reason, the notice shows that text. The saved board must survive,
// because the completion was not accepted and the player would otherwise lose the finished puzzle.
TEST_F(JigsawFlowTest, ARefusedCompletionSaysSoAndKeepsTheBoardAndTheRecords) {
    server.script(
        "puzzle/postPuzzleCompleted",
        {ServerReply::json(
            R"({"packet_status":3,"packet_reason":"Not today","stage":{"stage":20,"play1time":95}})")});
    loom::Settings::getInstance()->setString(boardKey(20, 1), "0101");
    CompletePuzzle* popup = show(CompletePuzzle::create(20, 1, TimerUtil::getInstance()->getTimer() - 9500));
    ASSERT_TRUE(pumpUntil([&] { return popup->getShareButton()->isEnabled(); }));
    NoticePopup* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Not today");
    EXPECT_TRUE(loom::Settings::getInstance()->hasKey(boardKey(20, 1)));
    EXPECT_EQ(record(20), nullptr);
    EXPECT_TRUE(results.empty());
}

// Follows one size through both paths: paid for online, completed offline, then handed over. It
// works only if the online unlock was also written to the local store, since the offline
// completion reads the records back from there.
TEST_F(JigsawFlowTest, ASizeUnlockedOnlineAndCompletedOfflineReachesTheServerWithTheNextSync) {
    unlockOnline();

    // The connection goes; the player finishes the 8x8 size in 95 seconds.
    StandInActivity::setNetworkConnected(false);
    loom::Settings::getInstance()->setString(boardKey(30, 2), "0110");
    const int start = TimerUtil::getInstance()->getTimer() - 9500;
    CompletePuzzle* popup = show(CompletePuzzle::create(30, 2, start));
    ASSERT_TRUE(pumpUntil([&] { return popup->getShareButton()->isEnabled(); }));
    ASSERT_NE(record(30), nullptr) << "the paid size is still there once read back from the store";
    EXPECT_TRUE(record(30)->unlock2);
    EXPECT_EQ(record(30)->play2time, 95);
    // Still the count the server set, so reading the store back neither restored the old 100 nor
    // charged a second time.
    EXPECT_EQ(UserInfo::getInstance()->piece, 36);
    // The next launch reads the same from the store.
    UserInfo::getInstance()->setLocalUserinfoAll();
    ASSERT_NE(record(30), nullptr);
    EXPECT_TRUE(record(30)->unlock2);
    EXPECT_EQ(record(30)->play2time, 95);

    // Back online, the next request brings the sync, and the completion with it.
    StandInActivity::setNetworkConnected(true);
    // The command itself is incidental. Any sync still owed travels with the queue's next online
    // request, and draining the queue makes sure it has been answered.
    queueRequest("getUserInfo", true, nullptr);
    ASSERT_TRUE(queueDrained());
    const ReceivedRequest* sync = lastOf("mobile/sync");
    ASSERT_NE(sync, nullptr);
    // Reads as stage 30, episode 3, the unlock flags 0, 1, 0, three zero fields, then the play
    // times 0, 95, 0. The second flag and the second time belong to the 8x8 size.
    EXPECT_EQ(sync->param("puzzlelist"), "30|3|0|1|0|0|0|0|0|95|0");
    EXPECT_EQ(sync->param("itemuse"), "0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0")
        << "the server charged the unlock itself";
    // With the sync accepted nothing may stay marked as pending, or the same completion would be
    // sent again.
    EXPECT_FALSE(DatabaseUtil::getInstance()->hasSync());
}

}  // namespace
