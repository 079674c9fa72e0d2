/*
 * Checks how the player's state changes when it is refreshed, loaded as a whole or filled from an
 * episode reply. A test sets the wands and their stored start time, scripts a reply, calls the
 * manager and settles the queue before it reads memory, settings, popup or scene. The clock stands
 * still at kNow, so the seconds gone by are exactly what the test stored. Wands come back one for
 * every 1800 seconds, and a wand time of -1 means that they are full.
 */
#include <string>
#include <vector>

#include "FlowsTestSupport.h"
#include "core/BasePopup.h"
#include "core/NoticePopup.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"

namespace {

class PlayerStateFlowTest : public FlowsTest {};

// ------------------------------------------------------------------------------------ refresh

TEST_F(PlayerStateFlowTest, TheRefreshAsksForTheDailyStampAndTheOfferOnlyInModeTwo) {
    struct Case {
        int mode;
        std::vector<std::string> keys;
    };
    // The lists are compared in order, so in mode two the extra keys must also stand between
    // maxepisode and sessionkey.
    const Case cases[] = {
        {1, {"cmd", "maxepisode", "sessionkey", "version", "devicetype"}},
        {2, {"cmd", "maxepisode", "checkdaily", "checkoffer", "sessionkey", "version", "devicetype"}},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        manager->onLoadUserInfo(c.mode);
        ASSERT_TRUE(settle());
        // The count goes up by one for each case, so a refresh must send exactly one request.
        ASSERT_EQ(server.received().size(), ++seen);
        const ReceivedRequest got = server.received().back();
        EXPECT_EQ(got.cmd, "getUserInfo");
        EXPECT_EQ(got.keys(), c.keys);
        EXPECT_EQ(got.param("maxepisode"), "36");
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
        EXPECT_TRUE(built.empty()) << "a refresh changes no scene";
    }
}

TEST_F(PlayerStateFlowTest, TheRefreshCountsTheWandsThatCameBackOnlineAndOffline) {
    struct Case {
        const char* name;
        int brush;
        int secondsAway;
        int wandsAfter;
        int brushTimeAfter;
    };
    // The whole periods become wands and the rest stays as the wand time. 3599 seconds is one
    // period and 1799 over, so 2 wands become 3. 3600 is two periods, but 4 wands stop at the
    // maximum of 5 and the time becomes -1. A start time in the future gives no wand, and the
    // period begins again at 0.
    const Case cases[] = {
        {"two wands, almost two periods", 2, 3599, 3, 1799},
        {"four wands, two periods", 4, 3600, 5, -1},
        {"none, not a period yet", 0, 100, 0, 100},
        {"full", 5, 10, 5, -1},
        {"a clock set back", 3, -500, 3, 0},
    };
    // The same numbers must come out either way, because the wands are counted in the game and not
    // taken from the reply.
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (online ? ", online" : ", offline"));
            setOnline(online);
            // The starting time of 7 is none of the expected results, so a refresh that failed to
            // set it would be noticed.
            setWands(c.brush, 5, 7);
            user->coin = 100;
            setStoredBrushTime(kNow - c.secondsAway);
            server.script("getUserInfo", {ServerReply::json("{\"packet_status\":0,\"coin\":9}")});
            manager->onLoadUserInfo(1);
            ASSERT_TRUE(settle());
            EXPECT_EQ(user->brush, c.wandsAfter);
            EXPECT_EQ(user->brushTime, c.brushTimeAfter);
            // The stored time is moved to the start of the running period: 1799 seconds into it
            // gives kNow - 1799. With full wands the -1 makes it kNow + 1.
            EXPECT_EQ(storedBrushTime(), kNow - c.brushTimeAfter);
            EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", -9), c.wandsAfter);
            EXPECT_EQ(user->coin, online ? 9 : 100) << "the reply merged only when the server answered";
        }
    }
}

TEST_F(PlayerStateFlowTest, TheWholeStateAndARefreshInTheSameSecondCountTheWandsOnce) {
    setWands(2, 5, -1);
    setStoredBrushTime(kNow - 3599);
    server.script("getUserInfoAll", {ServerReply::json(R"({"packet_status":0,"brushmax":5})")});
    manager->gameLoading();
    ASSERT_TRUE(settle());
    EXPECT_EQ(user->brush, 3);
    EXPECT_EQ(user->brushTime, 1799);
    // Moving the start time forward is what keeps a period from being counted twice. If it still
    // stood at 3599 seconds ago, the refresh below would find another full period and raise the
    // wands to 4.
    EXPECT_EQ(storedBrushTime(), kNow - 1799) << "the period now running";

    server.script("getUserInfo", {ServerReply::json(R"({"packet_status":0})")});
    manager->onLoadUserInfo(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(user->brush, 3) << "the same seconds do not give a wand twice";
    EXPECT_EQ(user->brushTime, 1799);
}

TEST_F(PlayerStateFlowTest, TheWholeStateFillsTheWandsOfAnUnlimitedMember) {
    setWands(0, 5, 300);
    // Only 300 seconds have gone by, too few for a single wand, so the jump from 0 to 6 can only
    // come from the membership.
    setStoredBrushTime(kNow - 300);
    server.script("getUserInfoAll",
                  {ServerReply::json(R"({"packet_status":0,"brushmax":6,"membershiptype":1,)"
                                     R"("membershipleftseconds":86400})")});
    manager->gameLoading();
    ASSERT_TRUE(settle());
    EXPECT_EQ(user->brush, 6) << "as a refresh with the membership does";
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", -9), 6);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

TEST_F(PlayerStateFlowTest, AnOpenPopupShowsTheWandTheRefreshBrought) {
    goTo(SCENE_EPISODE);
    setWands(2, 5, 1795);
    // 1805 seconds is one period and 5 seconds over. The refresh brings the third wand, and 1795
    // seconds remain until the next, which the popup shows as 29:55.
    setStoredBrushTime(kNow - 1805);
    BasePopup* popup = NoticePopup::create(POPUP_EXIT, "", nullptr);
    ASSERT_NE(popup, nullptr);
    manager->showPopup(popup, true);
    popup->createUserWand();
    auto count = [popup] {
        for (loom::Node* child : popup->getWandWidget()->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child); box && box != popup->getWandTimerText())
                return box->getText();
        return std::string("<none>");
    };
    // The old count is confirmed first, so the later "3" proves that the refresh updated a popup
    // that was already open.
    ASSERT_EQ(count(), "2");
    server.script("getUserInfo", {ServerReply::json(R"({"packet_status":0})")});
    manager->onLoadUserInfo(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(user->brush, 3);
    EXPECT_EQ(count(), "3");
    EXPECT_EQ(popup->getWandTimerText()->getText(), "29:55");
}

// ------------------------------------------------------------------------------------ episode

TEST_F(PlayerStateFlowTest, TheEpisodeReplyFillsTheMapsMailboxAndThePlayerState) {
    struct Case {
        const char* name;
        const char* gifts;  // the member as it stands in the reply, null: absent
        std::vector<std::string> listAfter;
    };
    // Any text replaces the mailbox, and a blank one empties it. A number or a missing member
    // leaves the old list as it was.
    const Case cases[] = {
        {"two gifts", "\"12,15\"", {"12", "15"}},
        {"a single space", "\" \"", {}},
        {"empty", "\"\"", {}},
        {"not a text", "12", {"old"}},
        {"absent", nullptr, {"old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old entry is put back in each round, so a list that was kept can be told from one
        // that was emptied.
        EpisodeMain::m_AdminGiftList = {"old"};
        std::string reply = R"({"packet_status":0,"coin":77,"episode":{"episode":3,"status":1,"starcount":9},
            "stages":[{"stage":21,"star":3,"playtime":33,"play1count":1}],"friends":[{"A":"f1","B":"4","D":"2"}])";
        // The reply is left without its closing brace until the script call, so that the gift
        // member can still be added at the end.
        if (c.gifts) reply += std::string(",\"admingiftlist\":") + c.gifts;
        server.script("getUserEpisode", {ServerReply::json(reply + "}")});
        manager->episodeLoading(3);
        // The overlay has to be up while the request is still under way, so it is checked before
        // the queue settles.
        EXPECT_NE(overlay(), nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(server.received().back().param("episode"), "3");
        EXPECT_EQ(EpisodeMain::m_AdminGiftList, c.listAfter);
        EXPECT_EQ(user->coin, 77);
        EXPECT_EQ(user->getCurrentEpisode(), 3);
        ASSERT_NE(user->getUserStage(21), nullptr);
        ASSERT_EQ(user->friendEpisodes.size(), 1u);
        EXPECT_EQ(manager->loadingEpisode, 3);
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(built.back().type, SCENE_EPISODE);
        EXPECT_EQ(overlay(), nullptr) << "the new map comes without the overlay";
        // The list is cleared so that the next round cannot pass on a scene built in this one.
        built.clear();
    }
}

TEST_F(PlayerStateFlowTest, WithoutTheServerTheMapComesFromTheLocalStore) {
    struct Case {
        const char* name;
        bool online;
    };
    const Case cases[] = {{"offline", false}, {"a server that keeps failing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        // A default reply, unlike a scripted list, answers each try, so the request fails however
        // often it is repeated. Offline it plays no part.
        server.setDefault("getUserEpisode", ServerReply::json("{\"packet_status\":500}"));
        addStageRecord(31, 3, 1, 1, 1, 1);
        // The record is removed from memory only, so finding stage 31 later proves that it was
        // read from the table.
        user->stages.clear();
        manager->episodeLoading(4);
        ASSERT_TRUE(settle());
        // The count is also 1 in the second round, so opening the same episode again must not add
        // a second row.
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM tbl_episode WHERE episode=4"), 1);
        EXPECT_EQ(user->getCurrentEpisode(), 4);
        EXPECT_NE(user->getUserStage(31), nullptr) << "the stage records come from the store";
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
        // Falling back to the local store is not reported as a lost connection.
        EXPECT_EQ(lostConnects, 0);
    }
}

TEST_F(PlayerStateFlowTest, TheSecondEpisodeHandlerMergesWithoutGiftsOrScene) {
    EpisodeMain::m_AdminGiftList = {"old"};
    rapidjson::Document reply;
    reply.Parse(R"({"packet_status":0,"coin":12,"admingiftlist":"5","episode":{"episode":2}})");
    // The handler is called directly, without a request or the queue. It merges the coins and the
    // episode, but leaves the mailbox at "old" although the reply carries gift 5, and builds no
    // scene.
    manager->onCompletedUserEpisode(true, reply);
    EXPECT_EQ(user->coin, 12);
    EXPECT_EQ(user->getCurrentEpisode(), 2);
    EXPECT_EQ(EpisodeMain::m_AdminGiftList, std::vector<std::string>{"old"});
    EXPECT_TRUE(built.empty());
}

}  // namespace
