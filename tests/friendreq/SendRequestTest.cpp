/*
 * Covers the ask popup without a server: which friends it lists, how the cells are laid out, and
 * what a send leaves in the request queue. Friends and the text of those already asked live in the
 * UserInfo singleton; the popup filters them when it opens and numbers its cells from 1 over what
 * is left. Sending turns the selected tags into one request, notes those friends as asked and
 * closes. The tests read the queue for the request and the fixture's results for the closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FriendGridChecks.h"
#include "app/GameScreens.h"
#include "core/FacebookUtil.h"
#include "core/FriendInfo.h"
#include "map/SendListItem.h"
#include "map/SendRequest.h"
#include "offers/OfferTestSupport.h"
#include "shop/OutOfPopup.h"

namespace {

using offertest::OfferTest;

class SendRequestTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        UserInfo::getInstance()->userId = "me";
    }
    void TearDown() override {
        FacebookUtil::destroyInstance();
        OfferTest::TearDown();
    }

    // Friends 101, 102, ... with social ids sns1, sns2, ...
    static void addFriends(int count) {
        UserInfo* user = UserInfo::getInstance();
        for (int i = 1; i <= count; ++i) {
            FriendInfo buddy;
            buddy.A = std::to_string(100 + i);
            buddy.B = "sns" + std::to_string(i);
            buddy.C = "Friend Number" + std::to_string(i);
            user->friends.push_back(buddy);
        }
    }

    SendRequest* open() { return show(SendRequest::create()); }

    // Null when the grid has no cell with this tag, or when the node is of another type.
    static ListViewItem* cell(SendRequest* popup, int tag) {
        return dynamic_cast<ListViewItem*>(popup->getFriendGrid()->getChildByTag(tag));
    }

    // Copies counted references, so the requests found stay valid even if the queue changes
    // afterwards.
    static std::vector<loom::RefPtr<NetworkRequest>> asks() {
        std::vector<loom::RefPtr<NetworkRequest>> found;
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == "gift/postAskForGift") found.push_back(request);
        return found;
    }

    // Leaves only the cells of the tags selected.
    static void selectOnly(SendRequest* popup, const std::vector<int>& tags) {
        popup->getFriendGrid()->setAllSelected(false, 0);
        for (int tag : tags) cell(popup, tag)->onSelect(true);
    }
};

// Tags are given after the filtering: with "[102]" asked, friend 103 gets tag 2. The entry "[900]"
// matches no friend and changes nothing.
TEST_F(SendRequestTest, ListsTheFriendsNotAskedYetAllSelected) {
    struct Case {
        int friends;
        std::string asked;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {0, "", {}},
        {3, "", {"101", "102", "103"}},
        {3, "[102]", {"101", "103"}},
        {4, "[101][104][900]", {"102", "103"}},
        {2, "[101][102]", {}},
    };
    for (const Case& c : cases) {
        // A new instance drops both the friends and the asked text of the previous case;
        // addFriends only appends.
        UserInfo::destroyInstance();
        addFriends(c.friends);
        UserInfo::getInstance()->noAskFriends = c.asked;
        SendRequest* popup = open();
        ASSERT_NE(popup, nullptr);
        std::vector<std::string> listed;
        for (const FriendInfo& buddy : popup->getAskableFriends()) listed.push_back(buddy.A);
        EXPECT_EQ(listed, c.listed) << c.asked;
        EXPECT_EQ(popup->getFriendGrid()->getTotalCount(), static_cast<int>(c.listed.size()));
        std::vector<int> everyTag;
        for (int tag = 1; tag <= static_cast<int>(c.listed.size()); ++tag) everyTag.push_back(tag);
        EXPECT_EQ(popup->getFriendGrid()->getSelectedList(), everyTag) << c.asked;
        EXPECT_TRUE(popup->getCheckAllBox()->isChecked());
        popup->onClose();
        seconds(0.3);
    }
}

TEST_F(SendRequestTest, NoMoreThanFiftyFriendsAreListed) {
    addFriends(60);
    SendRequest* popup = open();
    EXPECT_EQ(popup->getAskableFriends().size(), 50u);
    EXPECT_EQ(popup->getFriendGrid()->getSelectedList().size(), 50u);
    // Of friends 101 to 160 the first fifty are taken in order, so the last one listed is 150.
    EXPECT_EQ(popup->getAskableFriends().back().A, "150");
}

TEST_F(SendRequestTest, TheGridShowsTheFriendsAsTheyAreWhenItOpens) {
    addFriends(2);
    SendRequest* popup = SendRequest::create();
    // Added between creating and showing, so a list built at creation would hold only two. The
    // numbering starts at 101 again, and the repeated friend still counts as a third entry.
    addFriends(1);
    show(popup);
    EXPECT_EQ(popup->getAskableFriends().size(), 3u);
}

TEST_F(SendRequestTest, TheCheckAllBoxClearsAndSelectsTheFirstFifty) {
    addFriends(50);
    friendreq::expectCheckAllClearsAndMarksTheFirstFifty(open(), 50, tapOn);
}

TEST_F(SendRequestTest, SendAsksTheSelectedFriendsInTagOrderAndCloses) {
    struct Case {
        std::vector<int> selected;
        std::string indexes;
        std::string ids;
    };
    // The first row selects 3 before 1 and still expects friend 101 first. The empty row expects
    // no request, only the closing.
    const Case cases[] = {
        {{3, 1}, "101,103", "sns1,sns3"},
        {{2}, "102", "sns2"},
        {{1, 2, 3, 4}, "101,102,103,104", "sns1,sns2,sns3,sns4"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        UserInfo::destroyInstance();
        addFriends(4);
        // Set again because the new instance has lost the id given in SetUp.
        UserInfo::getInstance()->userId = "me";
        NetworkHandler::getInstance()->queue.clear();
        results.clear();
        SendRequest* popup = open();
        selectOnly(popup, c.selected);
        tapOn(popup->getContentNode()->getChildByTag(SendRequest::kSendButtonTag));
        seconds(0.3);
        const auto sent = asks();
        // An empty index list stands for the case with nothing selected, where the queue must hold
        // no ask at all.
        if (c.indexes.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->getParam("friendsidx"), c.indexes);
            EXPECT_EQ(sent[0]->getParam("friendsid"), c.ids);
            EXPECT_EQ(sent[0]->getParam("userid"), "me");
            EXPECT_EQ(sent[0]->getParam("message"),
                      LanguageManager::getInstace()->getText("posting_msg_askfor"));
        }
        ASSERT_EQ(results.size(), 1u) << c.indexes;
        // Asking is not reported as a confirmed result; the popup reports the same for a send with
        // and without friends.
        EXPECT_FALSE(results[0].confirmed);
        EXPECT_EQ(results[0].stage, 0);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

// An empty grid takes the same way out as an empty selection: no request, one result.
TEST_F(SendRequestTest, WithNoFriendLeftSendOnlyCloses) {
    SendRequest* popup = open();
    EXPECT_EQ(popup->getFriendGrid()->getTotalCount(), 0);
    popup->onSendRequest();
    seconds(0.3);
    EXPECT_TRUE(asks().empty());
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SendRequestTest, ADoubleTapOnSendAsksOnce) {
    addFriends(2);
    SendRequest* popup = open();
    loom::Node* send = popup->getContentNode()->getChildByTag(SendRequest::kSendButtonTag);
    // A node's position is in its parent's space, so the parent converts it. The point is worked
    // out once, before the first tap starts the closing, and both taps use it.
    const loom::Vec2 at = send->getParent()->convertToWorldSpace(send->getPosition());
    input()->tap(at);
    seconds(0.05);
    input()->tap(at);
    // After two taps 0.05 seconds apart comes a direct call, which must be ignored as well.
    popup->onSendRequest();
    seconds(0.4);
    EXPECT_EQ(asks().size(), 1u);
    EXPECT_EQ(results.size(), 1u);
}

// Tags 1 and 3 are friends 101 and 103. The test hands over no reply, so their absence from the
// second popup comes from the send itself.
TEST_F(SendRequestTest, FriendsJustAskedAreLeftOutWhenItOpensAgain) {
    addFriends(4);
    SendRequest* first = open();
    selectOnly(first, {1, 3});
    first->onSendRequest();
    seconds(0.3);
    SendRequest* again = open();
    std::vector<std::string> listed;
    for (const FriendInfo& buddy : again->getAskableFriends()) listed.push_back(buddy.A);
    EXPECT_EQ(listed, (std::vector<std::string>{"102", "104"}));
}

TEST_F(SendRequestTest, ClosingWithoutSendAsksNobody) {
    addFriends(3);
    SendRequest* popup = open();
    tapOn(popup->getContent()->getChildByTag(SendRequest::kCloseButtonTag));
    seconds(0.3);
    EXPECT_TRUE(asks().empty());
    EXPECT_EQ(results.size(), 1u);
    // Closing notes nobody as asked, so all three friends can still be asked.
    EXPECT_EQ(UserInfo::getInstance()->getAskForBrushList().size(), 3u);
}

// The popup and its scene may be gone when the reply comes, so the queued request must carry no
// callback that could lead back to them.
TEST_F(SendRequestTest, TheRequestKeepsNothingOfThePopupForItsReply) {
    addFriends(2);
    SendRequest* popup = open();
    popup->onSendRequest();
    seconds(0.3);
    // The fixture's own pointer is let go before the scene change, so it doesn't hold on to the
    // popup.
    shownPopup = nullptr;
    GameManager::getInstance()->changeScene(loom::Scene::create(), SCENE_EPISODE);
    frames(2);
    const auto sent = asks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(static_cast<bool>(sent[0]->callback));
}

// Ten friends need four lines of 140, a content 560 high with the first line at 550. Tag 5 is
// index 4, the second column of the second line: x is 158 and y is 550 - 140 = 410.
TEST_F(SendRequestTest, CellsAreLaidOutThreeToALineInTheGrid) {
    struct Case {
        int tag;
        float x;
        float y;
    };
    const Case cases[] = {{1, 0, 550}, {3, 316, 550}, {5, 158, 410}, {10, 0, 130}};
    addFriends(10);
    SendRequest* popup = open();
    EXPECT_EQ(offertest::position(popup->getFriendGrid()), loom::Vec2(-237, -106));
    for (const Case& c : cases) {
        ListViewItem* item = cell(popup, c.tag);
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_EQ(item->getPosition(), loom::Vec2(c.x, c.y)) << c.tag;
        // The anchor is the top left corner, so the positions above are the corners of the cells,
        // not their centres.
        EXPECT_EQ(item->getAnchorPoint(), loom::Vec2(0, 1));
    }
}

TEST_F(SendRequestTest, FriendsAreTheSendWandsGridsCellsAllMarked) {
    addFriends(2);
    SendRequest* popup = open();
    for (int tag : {1, 2}) {
        // The cast checks the type of cell as well as its presence.
        auto* item = dynamic_cast<SendListItem*>(cell(popup, tag));
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_TRUE(item->isSelect()) << tag;
    }
}

TEST_F(SendRequestTest, TheOutOfWandsOfferOpensItThroughTheGameScreens) {
    // Installed before the offer is tapped, as the test goes through the game screens to reach the
    // ask popup instead of creating it itself.
    GameScreens::install();
    addFriends(2);
    UserInfo::getInstance()->brush = 0;
    OutOfPopup* offer = show(OutOfPopup::create(POPUP_OUT_OF_WAND, 1, 0));
    ASSERT_NE(offer, nullptr);
    tapOn(offer->getAskButton());
    seconds(0.6);
    const auto requests = offertest::nodesOf<SendRequest>(loom::Director::getInstance()->getRunningScene());
    ASSERT_EQ(requests.size(), 1u);
    // The ask popup has the higher tag of the two, and the offer stays open beneath it.
    EXPECT_GT(requests[0]->getTag(), offer->getTag());
    EXPECT_EQ(requests[0]->getAskableFriends().size(), 2u);
    EXPECT_FALSE(offer->isClosing());
}

}  // namespace
