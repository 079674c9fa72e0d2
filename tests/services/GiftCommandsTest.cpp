/*
 * Checks both ends of the gift commands: the parameters that the server read, and the wands,
 * inbox, sent marks and events that its reply leaves behind. A test scripts a reply where it needs
 * a certain one, makes the call, and waits until the queue is drained before it looks at the
 * results. The progress overlay has to be there from the call until the reply, except for the
 * request for wands, which shows none. User, service and settings are singletons, so the fixture
 * prepares them anew for each test.
 */
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/FacebookUtil.h"
#include "engine/core/Log.h"
#include "foundation/LanguageManager.h"
#include "network/NetworkTestSupport.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

FriendInfo friendOf(const std::string& idx, const std::string& snsId, const std::string& name) {
    FriendInfo info;
    info.A = idx;
    info.B = snsId;
    info.C = name;
    return info;
}

// The gift service against the loopback game server through the real request queue: the player
// signed in with three friends, English texts from the pack, inbox events counted.
class GiftCommandsTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The search path has to be set before LanguageManager's init, which reads its texts from
        // the assets found there.
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        loom::Settings::getInstance()->setString("language_code", "en");
        LanguageManager::getInstace()->init("en");
        // A fresh service starts with an empty inbox that does not count as loaded, which the test
        // of refreshInbox relies on.
        FacebookUtil::destroyInstance();
        facebook = FacebookUtil::getInstance();
        UserInfo* user = UserInfo::getInstance();
        user->isGuest = false;
        // Four of five wands leave room for just one more, so a gift of three shows the cap.
        user->brushMax = 5;
        user->brush = 4;
        user->friends = {friendOf("11", "fb11", "Ann Lee"), friendOf("12", "fb12", "Bo"),
                         friendOf("13", "fb13", "Cy Ray")};
        for (const char* name : {"update_inbox", "update_inbox_count"}) {
            // The name is captured by value because the loop variable is gone by the time an event
            // comes. The listener also holds this object, so it must not be called once the test
            // object is destroyed.
            loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
                name, [this, name](loom::CustomEvent*) { ++events[name]; });
        }
        loom::setLogCapture(&log);
    }
    void TearDown() override {
        // Capture ends before the rest is taken down: the logger writes into a member of this
        // object and must have let go of it when the object is destroyed.
        loom::setLogCapture(nullptr);
        FacebookUtil::destroyInstance();
        NetworkTest::TearDown();
    }

    // The command's own parameters as the server read them, without the envelope's.
    static Params ownParams(const ReceivedRequest& request) {
        Params own;
        for (const auto& member : request.members)
            if (member.first != "cmd" && member.first != "sessionkey" && member.first != "version" &&
                member.first != "devicetype")
                own.push_back(member);
        return own;
    }
    bool progressShown() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene && scene->getChildByTag(GameManager::kProgressTag);
    }

    FacebookUtil* facebook = nullptr;
    // Reading an event that never came gives 0, since operator[] adds a zero entry for it.
    std::map<std::string, int> events;
    std::string log;
};

TEST_F(GiftCommandsTest, EachCommandSendsItsParametersBehindTheOverlay) {
    const struct {
        const char* name;
        std::function<void(FacebookUtil*)> call;
        const char* cmd;
        // The keys differ by command: those for one friend use friendidx and friendid, while those
        // for all use friendsidx and facebooksid with comma-separated lists.
        Params params;
    } cases[] = {
        {"receive one",
         [](FacebookUtil* f) { f->fbReceiveGift("12", "fb12"); },
         "gift/postReceiveGift",
         {{"friendidx", "12"}, {"friendid", "fb12"}}},
        {"receive all",
         [](FacebookUtil* f) { f->fbReceiveGiftAll("11,13", "fb11,fb13"); },
         "gift/postReceiveGiftAll",
         {{"friendsidx", "11,13"}, {"facebooksid", "fb11,fb13"}}},
        {"send one",
         [](FacebookUtil* f) { f->fbSendGift("13", "fb13"); },
         "gift/postSendGift",
         {{"friendidx", "13"}, {"friendid", "fb13"}}},
        {"send all",
         [](FacebookUtil* f) { f->fbSendGiftAll("11,12", "fb11,fb12"); },
         "gift/postSendGiftAll",
         {{"friendsidx", "11,12"}, {"facebooksid", "fb11,fb12"}}},
        {"inbox", [](FacebookUtil* f) { f->fbGetInbox(); }, "gift/getUserGift", {}},
    };
    // The server keeps the requests of earlier rows, so each row waits for one more than the last
    // and finds its own at the back.
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(facebook);
        // Checked before the queue is drained, so the overlay has to come from the call itself and
        // not from the reply.
        EXPECT_TRUE(progressShown());
        ASSERT_TRUE(serverSaw(++seen));
        ASSERT_TRUE(queueDrained());
        const ReceivedRequest got = server.received().back();
        EXPECT_EQ(got.cmd, c.cmd);
        EXPECT_EQ(ownParams(got), c.params);
        EXPECT_FALSE(progressShown()) << "the reply takes the overlay away";
    }
}

TEST_F(GiftCommandsTest, RepliesFromTheServerMoveWandsAndTheInboxCount) {
    const auto receiveOne = [](FacebookUtil* f) { f->fbReceiveGift("12", "fb12"); };
    const auto receiveAll = [](FacebookUtil* f) { f->fbReceiveGiftAll("11,12,13", "a,b,c"); };
    const auto sendOne = [](FacebookUtil* f) { f->fbSendGift("13", "fb13"); };
    const auto sendAll = [](FacebookUtil* f) { f->fbSendGiftAll("11,12", "fb11,fb12"); };
    const struct {
        const char* name;
        std::function<void(FacebookUtil*)> call;
        const char* cmd;
        std::string reply;
        // Counted from the 4 wands and inbox count of 3 set before each call: one accepted gift
        // gives 4 + 1 = 5 and 3 - 1 = 2, while three gifts stop at the cap of 5. Sending costs the
        // player no wands.
        int wands;
        int inboxCount;
        std::string sentMarks;
        int inboxEvents;
    } cases[] = {
        {"one gift accepted", receiveOne, "gift/postReceiveGift", R"({"packet_status":0,"brush":1})", 5, 2,
         "", 1},
        {"three gifts with four of five wands", receiveAll, "gift/postReceiveGiftAll",
         R"({"packet_status":0,"giftcount":3,"inboxcount":0})", 5, 0, "", 1},
        {"one wand sent", sendOne, "gift/postSendGift", R"({"packet_status":0,"friendidx":"13"})", 4, 2,
         "[13]", 1},
        {"wands sent to all", sendAll, "gift/postSendGiftAll",
         R"({"packet_status":0,"friendid":"11,12","inboxcount":1})", 4, 1, "[11][12]", 1},
        // A refusal changes nothing.
        {"one gift refused", receiveOne, "gift/postReceiveGift", R"({"packet_status":300,"brush":1})", 4, 3,
         "", 0},
        {"all gifts refused", receiveAll, "gift/postReceiveGiftAll",
         R"({"packet_status":300,"giftcount":3,"inboxcount":0})", 4, 3, "", 0},
        {"sending refused", sendOne, "gift/postSendGift", R"({"packet_status":300,"friendidx":"13"})", 4, 3,
         "", 0},
        {"sending to all refused", sendAll, "gift/postSendGiftAll",
         R"({"packet_status":300,"friendid":"11,12","inboxcount":0})", 4, 3, "", 0},
    };
    UserInfo* user = UserInfo::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->brush = 4;
        user->inboxCount = 3;
        user->noGiftFriends.clear();
        events.clear();
        server.script(c.cmd, {ServerReply::json(c.reply)});
        c.call(facebook);
        // The reply is handled through the queue, so nothing below may be read before it is
        // drained.
        ASSERT_TRUE(queueDrained());
        EXPECT_EQ(user->brush, c.wands);
        EXPECT_EQ(user->inboxCount, c.inboxCount);
        EXPECT_EQ(user->noGiftFriends, c.sentMarks);
        EXPECT_EQ(events["update_inbox_count"], c.inboxEvents);
        EXPECT_FALSE(progressShown());
    }
}

TEST_F(GiftCommandsTest, TheInboxFromTheServerDropsStrangers) {
    // Idx 40 is not among the three friends, so the second request is dropped and the count
    // becomes 2: one request and one gift.
    server.script(
        "gift/getUserGift",
        {ServerReply::json(R"({"packet_status":0,"requestlist":[{"useridx":"12"},{"useridx":"40"}],)"
                           R"("giftlist":[{"friendidx":"11"}]})")});
    facebook->fbGetInbox();
    ASSERT_TRUE(queueDrained());
    ASSERT_EQ(facebook->inbox.size(), 2u);
    EXPECT_EQ(facebook->inbox[0]->type, "SEND");
    EXPECT_EQ(facebook->inbox[0]->friendIdx, "12");
    EXPECT_EQ(facebook->inbox[0]->snsId, "fb12");
    EXPECT_EQ(facebook->inbox[0]->name, "Bo");
    EXPECT_EQ(facebook->inbox[1]->type, "GIFT");
    EXPECT_EQ(facebook->inbox[1]->friendIdx, "11");
    EXPECT_EQ(UserInfo::getInstance()->inboxCount, 2);
    EXPECT_EQ(events["update_inbox"], 1);
    EXPECT_EQ(events["update_inbox_count"], 1);
}

TEST_F(GiftCommandsTest, AnInboxTheServerCannotGiveIsEmpty) {
    // No usable reply is handled alike whether the device is offline or the server answers 500:
    // the old entry goes, the count falls from 4 to 0 and the event still comes.
    const struct {
        const char* name;
        bool online;
        ServerReply reply;
    } cases[] = {
        {"offline", false, ServerReply::json("{}")},
        {"server error", true, ServerReply::status(500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gk::StandInActivity::setNetworkConnected(c.online);
        facebook->inbox.push_back(std::make_shared<InboxInfo>());
        UserInfo::getInstance()->inboxCount = 4;
        events.clear();
        server.script("gift/getUserGift", {c.reply});
        facebook->fbGetInbox();
        ASSERT_TRUE(queueDrained());
        EXPECT_TRUE(facebook->inbox.empty());
        EXPECT_EQ(UserInfo::getInstance()->inboxCount, 0);
        EXPECT_EQ(events["update_inbox"], 1);
        EXPECT_FALSE(progressShown());
        // Neither failure is raised as a lost connection.
        EXPECT_EQ(lostConnects, 0);
    }
}

TEST_F(GiftCommandsTest, AGiftThatCannotReachTheServerChangesNothing) {
    gk::StandInActivity::setNetworkConnected(false);
    UserInfo* user = UserInfo::getInstance();
    user->inboxCount = 3;
    facebook->fbReceiveGift("12", "fb12");
    facebook->fbSendGift("13", "fb13");
    ASSERT_TRUE(queueDrained());
    // Still the 4 from SetUp. Unlike the inbox fetch, which empties its list when it fails, a gift
    // command that fails leaves the user as it was.
    EXPECT_EQ(user->brush, 4);
    EXPECT_EQ(user->inboxCount, 3);
    EXPECT_EQ(user->noGiftFriends, "");
    EXPECT_EQ(events["update_inbox_count"], 0);
    EXPECT_NE(noticeOnScreen(), nullptr) << "the offline notice tells the player";
    EXPECT_TRUE(server.received().empty());
}

TEST_F(GiftCommandsTest, AskingForWandsSendsTheMessageWithoutOverlayOrAnswer) {
    const struct {
        const char* name;
        bool guest;
        const char* isGuest;
    } cases[] = {{"signed in", false, "0"}, {"guest", true, "1"}};
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::getInstance()->isGuest = c.guest;
        // The 9 is there to be ignored: a handler that read this reply would move inboxCount away
        // from the 0 expected below.
        server.script("gift/postAskForGift", {ServerReply::json(R"({"packet_status":0,"inboxcount":9})")});
        facebook->fbHelpRequest("11,12", "fb11,fb12");
        EXPECT_FALSE(progressShown());
        ASSERT_TRUE(serverSaw(++seen));
        ASSERT_TRUE(queueDrained());
        const ReceivedRequest got = server.received().back();
        EXPECT_EQ(got.cmd, "gift/postAskForGift");
        EXPECT_EQ(ownParams(got),
                  (Params{{"userid", "player-7"},
                          {"friendsidx", "11,12"},
                          {"friendsid", "fb11,fb12"},
                          {"message", LanguageManager::getInstace()->getText("posting_msg_askfor")},
                          {"isguest", c.isGuest}}));
        // Rules out that both sides of the comparison above hold the bare key in place of a text.
        EXPECT_NE(got.param("message"), "posting_msg_askfor");
        EXPECT_EQ(UserInfo::getInstance()->inboxCount, 0) << "the reply is not read";
    }
}

TEST_F(GiftCommandsTest, AskingNobodySendsNothing) {
    // Both lists have to name somebody: an idx without a social id, or the reverse, is enough to
    // hold the request back.
    const std::pair<const char*, const char*> cases[] = {{"", "fb11"}, {"11", ""}, {"", ""}};
    for (const auto& c : cases) {
        facebook->fbHelpRequest(c.first, c.second);
        EXPECT_FALSE(handler->hasQueue()) << c.first << "|" << c.second;
    }
    // A request that should not exist gets two polls to reach the server before its absence is
    // checked.
    polls(2);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(GiftCommandsTest, TheInboxIsFetchedOnceForASignedInPlayerAndNeverForAGuest) {
    UserInfo::getInstance()->isGuest = true;
    facebook->inbox.push_back(std::make_shared<InboxInfo>());
    // For a guest the refresh empties the inbox without a request and leaves inboxLoaded false, so
    // that a refresh after signing in still fetches.
    facebook->refreshInbox();
    EXPECT_TRUE(facebook->inbox.empty());
    EXPECT_FALSE(facebook->inboxLoaded);
    EXPECT_FALSE(handler->hasQueue());

    UserInfo::getInstance()->isGuest = false;
    facebook->refreshInbox();
    // The flag is set by the call and not by the reply, so the next refresh adds no second request
    // even while the first is unanswered.
    EXPECT_TRUE(facebook->inboxLoaded);
    facebook->refreshInbox();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"gift/getUserGift"});
}

TEST_F(GiftCommandsTest, AReplyAfterTheServiceIsGoneIsDropped) {
    facebook->fbSendGift("13", "fb13");
    // The facebook pointer must not be used from here on. The reply still comes through the queue
    // and has to find no service that would mark friend 13.
    FacebookUtil::destroyInstance();
    ASSERT_TRUE(queueDrained());
    EXPECT_EQ(UserInfo::getInstance()->noGiftFriends, "");
    EXPECT_EQ(events["update_inbox_count"], 0);
}

TEST_F(GiftCommandsTest, NoIdOrTokenReachesTheLog) {
    UserInfo::getInstance()->accessToken = "token-secret";
    facebook->fbHelpRequest("11", "fb11");
    facebook->fbSendGiftAll("11,12", "fb11,fb12");
    facebook->fbGetInbox();
    ASSERT_TRUE(queueDrained());
    // None of these may turn up even inside a longer line, since find matches anywhere in the
    // captured text.
    for (const char* secret : {"player-7", "user-key-7", "token-secret", "fb11", "session-1"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

}  // namespace
