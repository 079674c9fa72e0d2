/*
 * Runs the ask popup through the real request queue to a local server that can hold back its
 * reply. Sending closes the popup and notes the asked friends at once, without waiting for the
 * answer. The tests then check that a late reply touches nothing, and that the next popup lists
 * its friends from whatever asked list the player has by then. Game frames are stepped by hand, so
 * waiting for the server goes through the pump and queue helpers.
 */
#include <string>
#include <vector>

#include "core/FacebookUtil.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "map/SendRequest.h"
#include "network/NetworkTestSupport.h"

namespace {

// The ask-for-wands popup against the loopback game server through the real request queue: a
// signed-in player with four friends, English texts and pictures from the pack.
class SendRequestServerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        FacebookUtil::destroyInstance();
        UserInfo* user = UserInfo::getInstance();
        user->isGuest = false;
        for (int i = 1; i <= 4; ++i) {
            FriendInfo buddy;
            buddy.A = std::to_string(20 + i);
            buddy.B = "fb" + std::to_string(20 + i);
            buddy.C = "Pal " + std::to_string(i);
            user->friends.push_back(buddy);
        }
    }
    // Popups go first, while the fixture still stands: their close callback counts into it.
    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        FacebookUtil::destroyInstance();
        NetworkTest::TearDown();
    }

    // Forty frames are about two thirds of a second, time for the popup to come up before a test
    // uses its grid.
    SendRequest* open() {
        SendRequest* popup = SendRequest::create();
        if (!popup) return nullptr;
        popup->closeCallback = [this](Result) { ++closes; };
        manager->showPopup(popup, false);
        frames(40);
        return popup;
    }
    // A fixed step of 1/60 keeps game time independent of how fast the test runs.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    static std::vector<std::string> listed(SendRequest* popup) {
        std::vector<std::string> indexes;
        for (const FriendInfo& buddy : popup->getAskableFriends()) indexes.push_back(buddy.A);
        return indexes;
    }

    int closes = 0;
};

TEST_F(SendRequestServerTest, AReplyAfterThePopupAndItsSceneAreGoneChangesNothing) {
    // The reply would set the inbox count to 9, so a count still at 0 at the end shows that it was
    // ignored.
    server.script("gift/postAskForGift", {ServerReply::heldBack(R"({"packet_status":0,"inboxcount":9})")});
    SendRequest* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->getFriendGrid()->setAllSelected(false, 0);
    // Selected in the order 4, 2 but sent as "22,24": the lists follow the tags, not the order of
    // selection.
    for (int tag : {4, 2}) popup->getFriendGrid()->getChildByTag<ListViewItem>(tag)->onSelect(true);
    popup->onSendRequest();
    // The request has to be with the server before the scene changes; the popup has already closed
    // by then.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    EXPECT_EQ(closes, 1);
    // The player leaves the map before the server answers.
    manager->changeScene(SCENE_EPISODE);
    frames(2);
    server.release();
    ASSERT_TRUE(queueDrained());
    frames(2);

    const ReceivedRequest got = server.received().back();
    EXPECT_EQ(got.cmd, "gift/postAskForGift");
    EXPECT_EQ(got.param("friendsidx"), "22,24");
    EXPECT_EQ(got.param("friendsid"), "fb22,fb24");
    EXPECT_EQ(got.param("isguest"), "0");
    EXPECT_EQ(UserInfo::getInstance()->inboxCount, 0) << "the reply is not read";
    EXPECT_EQ(noticeOnScreen(), nullptr);
    EXPECT_EQ(lostConnects, 0);

    SendRequest* again = open();
    ASSERT_NE(again, nullptr);
    // Friends 22 and 24 are left out although the reply was ignored, since they were noted when
    // the request was sent.
    EXPECT_EQ(listed(again), (std::vector<std::string>{"21", "23"}));
}

TEST_F(SendRequestServerTest, TheServersOwnAskedListReplacesTheOneKeptMeanwhile) {
    SendRequest* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->onSendRequest();
    ASSERT_TRUE(serverSaw(1));
    ASSERT_TRUE(queueDrained());
    // Nothing was deselected, so all four friends were asked and noted.
    EXPECT_EQ(UserInfo::getInstance()->noAskFriends, "[21][22][23][24]");
    // The next player state the server sends carries its list whole.
    UserInfo::getInstance()->noAskFriends = "[21]";
    SendRequest* again = open();
    ASSERT_NE(again, nullptr);
    // The list is read afresh at each opening, so friends 22 to 24 can be asked again once the
    // player's text holds only "[21]".
    EXPECT_EQ(listed(again), (std::vector<std::string>{"22", "23", "24"}));
}

}  // namespace
