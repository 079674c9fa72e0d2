/*
 * Follows a gift popup from its fetch to the reload of the player, with the tests answering the
 * queued requests by hand. Opening it queues a fetch that depends on the kind of popup; the answer
 * brings the texts, the reward and the receive button; and receiving queues a claim. A granted
 * item reloads the player at once, while gold and puzzle pieces first fly to their counter. A
 * refused, broken or unreachable answer closes the popup without a reload, and it still reports
 * one result.
 */
#include "OfflineRewardTestSupport.h"
#include "reward/ItemGift.h"
#include "stage/IngameItemCount.h"

namespace {

using rewardtest::contains;
using rewardtest::findAll;
using rewardtest::picturesUnder;

// An item with a count of 2, whose description happens to be a text key.
const char* const kColumnBroomGift =
    R"({"packet_status":0,"gift":{"type":2,"title":"Sorry!","description":"popup_msg_welcome",)"
    R"("category":5,"subcategory":3,"amount":2}})";
// Gold with a description that is no text key, so it must be shown word for word. Its type also
// differs from the item gift's, which changes the mascot's picture.
const char* const kGoldGift =
    R"({"packet_status":0,"gift":{"type":1,"title":"Gold","description":"Thanks for playing",)"
    R"("category":4,"subcategory":0,"amount":500}})";

class ItemGiftTest : public rewardtest::OfflineRewardTest {
protected:
    // The index is what the fetch and the claim later send as giftidx.
    ItemGift* openAdminGift(const std::string& index = "31") {
        return show(ItemGift::create(POPUP_ADMIN_GIFT, index));
    }
    // This kind has no index, so its fetch sends an empty giftidx.
    ItemGift* openWelcomeBack() { return show(ItemGift::create(POPUP_WELCOME_BACK, "")); }
    // Null while no reward is shown.
    loom::Node* reward(ItemGift* popup) { return popup->getContent()->getChildByName(ItemGift::kRewardName); }
    // Null both before a flight starts and after it has landed, so tests look at it together with
    // the reload.
    loom::Node* flyer(ItemGift* popup) { return popup->getContent()->getChildByName(ItemGift::kFlightName); }
};

TEST_F(ItemGiftTest, AnOperatorGiftIsFetchedByItsIndexAndShown) {
    ItemGift* popup = openAdminGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentSize(), loom::Size2(616, 555));
    const std::vector<NetworkRequest*> fetches = queued("getAdminGift");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]->getParam("giftidx"), "31");
    EXPECT_FALSE(fetches[0]->offlineCapable);
    // The button is not built until the gift is known, so it is null here rather than disabled.
    EXPECT_EQ(popup->getReceiveButton(), nullptr) << "nothing shows before the gift arrives";

    ASSERT_TRUE(answer("getAdminGift", true, kColumnBroomGift));
    EXPECT_EQ(popup->getTitleText()->getText(), "Sorry!");
    // A description that is a text key shows the key's text.
    EXPECT_EQ(popup->getDescriptionText()->getText(),
              LanguageManager::getInstace()->getText("popup_msg_welcome"));
    const std::vector<std::string> pictures = picturesUnder(popup->getContent());
    EXPECT_TRUE(contains(pictures, "images/popup/item/avatar_sad.png"));
    EXPECT_TRUE(contains(pictures, "images/common/frame/frame_big.png"));
    ASSERT_NE(reward(popup), nullptr);
    // The reward stands exactly where the flight path starts, so a flying coin leaves from the
    // spot where the player saw it.
    EXPECT_EQ(reward(popup)->getPosition(), loom::Vec2(96, 105));
    EXPECT_EQ(rewardtest::rewardPictures(reward(popup)),
              std::vector<std::string>{"images/common/item/item_columnbloom.png"});
    const std::vector<IngameItemCount*> badges = findAll<IngameItemCount>(reward(popup));
    ASSERT_EQ(badges.size(), 1u);
    // The badge shows the amount from the answer.
    EXPECT_EQ(badges[0]->count, 2);
    EXPECT_EQ(badges[0]->getFace(), IngameItemCount::FACE_COUNT);
    EXPECT_TRUE(popup->getReceiveButton()->isEnabled());
}

TEST_F(ItemGiftTest, AnOperatorTextThatIsNoKeyShowsAsItCame) {
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
    EXPECT_EQ(popup->getDescriptionText()->getText(), "Thanks for playing");
    EXPECT_TRUE(contains(picturesUnder(popup->getContent()), "images/popup/item/avatar_happy.png"));
}

TEST_F(ItemGiftTest, TheWelcomeBackGiftShowsItsOwnTexts) {
    ItemGift* popup = openWelcomeBack();
    ASSERT_EQ(queued("getWelcomebackGift").size(), 1u);
    EXPECT_EQ(queued("getWelcomebackGift")[0]->getParam("giftidx"), "");
    // The gift comes without a title or a description, so the texts checked below can only be the
    // popup's own.
    ASSERT_TRUE(
        answer("getWelcomebackGift", true, R"({"packet_status":0,"gift":{"category":6,"amount":30}})"));
    LanguageManager* texts = LanguageManager::getInstace();
    EXPECT_EQ(popup->getTitleText()->getText(), texts->getText("popup_title_welcome"));
    EXPECT_EQ(popup->getDescriptionText()->getText(), texts->getText("popup_msg_welcome"));
    EXPECT_TRUE(contains(picturesUnder(popup->getContent()), "images/popup/item/avatar_happy2.png"));
    EXPECT_EQ(picturesUnder(reward(popup)),
              std::vector<std::string>{"images/common/icon/icon_puzzle_big.png"});

    // This kind has its own handler, which sends its claim under another name than the operator's
    // gift.
    popup->onReceiveWelcomeGift();
    EXPECT_EQ(queued("postWelcomebackGift").size(), 1u);
}

TEST_F(ItemGiftTest, EachCategoryHasItsPicture) {
    // Unlimited wands keep their full size, gold and pieces shrink to 0.6 and items to 0.7. The
    // last two rows have no picture for their numbers and must still give a node, only without a
    // sprite, so their scale is not read.
    const struct {
        int category, subcategory;
        std::vector<std::string> pictures;
        float scale;
    } cases[] = {
        {3, 0, {"images/common/item/item_wand_unlimited.png"}, 1.0f},
        {9, 0, {"images/common/item/item_wand_unlimited.png"}, 1.0f},
        {4, 0, {"images/common/icon/icon_coin_big.png"}, 0.6f},
        {6, 0, {"images/common/icon/icon_puzzle_big.png"}, 0.6f},
        {5, 1, {"images/common/item/item_potion.png"}, 0.7f},
        {5, 5, {"images/common/item/item_randomviewer.png"}, 0.7f},
        {5, 8, {}, 0},
        {7, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.subcategory));
        // The amount is 3 in all rows; only the category and subcategory decide on the picture.
        loom::RefPtr<loom::Node> node(ItemGift::getItem(c.category, c.subcategory, 3));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(rewardtest::rewardPictures(node.get()), c.pictures);
        if (!c.pictures.empty()) {
            EXPECT_FLOAT_EQ(findAll<loom::Sprite>(node.get())[0]->getScaleX(), c.scale);
        }
        // The badge depends on the category alone: 5/8 has one although it has no picture, while
        // gold and pieces have none.
        EXPECT_EQ(findAll<IngameItemCount>(node.get()).size(), c.category == 5 ? 1u : 0u);
    }
}

TEST_F(ItemGiftTest, AnItemClaimReloadsAtOnceWithoutAFlight) {
    ItemGift* popup = openAdminGift("31");
    ASSERT_TRUE(answer("getAdminGift", true, kColumnBroomGift));
    tap(popup->getReceiveButton());
    const std::vector<NetworkRequest*> claims = queued("postAdminGift");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]->getParam("giftidx"), "31");
    ASSERT_TRUE(answer("postAdminGift", true, R"({"packet_status":0,"category":5})"));
    // An item has no counter to fly to, so the reload is queued as soon as the claim is granted.
    EXPECT_EQ(flyer(popup), nullptr);
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ItemGiftTest, ClaimedGoldFliesToItsCounterBeforeTheReload) {
    // The tall screen is set before the popup opens, so that the flight is worked out for it.
    portrait();
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
    popup->onReceiveAdminGift();
    ASSERT_TRUE(answer("postAdminGift", true, R"({"packet_status":0,"category":4})"));
    loom::Node* coin = flyer(popup);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(rewardtest::picturePath(coin), "images/common/icon/icon_coin_big.png");
    EXPECT_EQ(coin->getPosition(), loom::Vec2(96, 105));
    EXPECT_TRUE(queued("getUserInfo").empty()) << "the reload waits for the flight";
    // Halfway the coin must still be there; after 1.1 seconds in all it is gone and the reload has
    // been queued.
    seconds(0.5);
    ASSERT_NE(flyer(popup), nullptr);
    seconds(0.6);
    EXPECT_EQ(flyer(popup), nullptr);
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
}

TEST_F(ItemGiftTest, TheFlightEndsAtTheCounterAtHalfSize) {
    portrait();
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
    popup->onReceiveAdminGift();
    ASSERT_TRUE(answer("postAdminGift", true, R"({"packet_status":0,"category":4})"));
    // The popup removes the coin when it lands. This pointer keeps it alive so that its last
    // position and scale can be read.
    loom::RefPtr<loom::Node> coin(flyer(popup));
    seconds(1.0);
    frames(1);
    // The same end point as the flight path for gold on a 640 x 1136 screen.
    EXPECT_NEAR(coin->getPosition().x, -288, 0.5);
    EXPECT_NEAR(coin->getPosition().y, 494, 0.5);
    // The gold picture is shown at 0.6, so half of that is 0.3.
    EXPECT_NEAR(coin->getScaleX(), 0.3f, 1e-3);
}

TEST_F(ItemGiftTest, ClosedDuringTheFlightTheGrantedGiftStillReloads) {
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
    popup->onReceiveAdminGift();
    ASSERT_TRUE(answer("postAdminGift", true, R"({"packet_status":0,"category":6})"));
    // Early enough for the coin to be still on its way when the back key closes the popup.
    seconds(0.3);
    input()->keyReleased(loom::KeyCode::Back);
    seconds(1.5);
    EXPECT_FALSE(onScene(popup));
    // The server has already granted the gift, so the reload must not be lost with the flight, and
    // it must not come twice either.
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
}

TEST_F(ItemGiftTest, ADoubleTapOrAResendClaimsOnce) {
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kColumnBroomGift));
    // A second tap after 20 frames and a direct call of the handler must both be ignored once the
    // claim is queued.
    tap(popup->getReceiveButton());
    frames(20);
    tap(popup->getReceiveButton());
    popup->onReceiveAdminGift();
    ASSERT_EQ(queued("postAdminGift").size(), 1u);
    // Held so that the same request can be delivered a second time after its answer.
    loom::RefPtr<NetworkRequest> claim(queued("postAdminGift")[0]);
    ASSERT_TRUE(answer("postAdminGift", true, R"({"packet_status":0,"category":5})"));
    deliver(claim.get(), true, R"({"packet_status":0,"category":5})");
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
    frames(kCloseFrames);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ItemGiftTest, AGiftThatCannotBeShownClosesThePopup) {
    // Status 3 comes with a gift that could be shown and must still be refused. In the last row
    // the gift is a string, which must be treated like no gift at all.
    const struct {
        const char* name;
        bool ok;
        std::string reply;
    } cases[] = {
        {"refused", true, R"({"packet_status":3,"gift":{"category":4}})"},
        {"no gift", true, R"({"packet_status":0})"},
        {"a gift that is no object", true, R"({"packet_status":0,"gift":"gold"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        ItemGift* popup = openAdminGift();
        ASSERT_TRUE(answer("getAdminGift", c.ok, c.reply));
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(results.size(), 1u);
        // The player never saw a gift, so there must be no claim for one.
        EXPECT_TRUE(queued("postAdminGift").empty());
    }
}

TEST_F(ItemGiftTest, ARefusedClaimClosesWithoutReloading) {
    const struct {
        const char* name;
        bool ok;
        std::string reply;
    } cases[] = {{"refused", true, R"({"packet_status":2,"category":4})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemGift* popup = openAdminGift();
        ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
        popup->onReceiveAdminGift();
        // The answer names gold, but its status is a refusal, so the player must not be reloaded.
        ASSERT_TRUE(answer("postAdminGift", c.ok, c.reply));
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_TRUE(queued("getUserInfo").empty());
    }
}

TEST_F(ItemGiftTest, WithoutAConnectionNoGiftComesAndThePopupCloses) {
    const POPUP_TYPE kinds[] = {POPUP_ADMIN_GIFT, POPUP_WELCOME_BACK};
    for (POPUP_TYPE kind : kinds) {
        SCOPED_TRACE(kind);
        results.clear();
        // The connection and the reconnect status are static and outlive a round, so both are set
        // again before the next popup opens.
        gk::StandInActivity::setNetworkConnected(true);
        NetworkHandler::m_ReconnectStatus = 1;
        ItemGift* popup = show(ItemGift::create(kind, kind == POPUP_ADMIN_GIFT ? "31" : ""));
        serveOffline();
        EXPECT_NE(offlineNotice(), nullptr) << "the player hears why";
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(results.size(), 1u) << "the map's sequence goes on";
        EXPECT_EQ(popup->getReceiveButton(), nullptr);
        // Leftover popups and requests would be counted in the next round.
        manager->removeAllPopup();
        network()->queue.clear();
    }
}

TEST_F(ItemGiftTest, AClaimThatMeetsNoConnectionClosesWithoutReloading) {
    ItemGift* popup = openAdminGift();
    ASSERT_TRUE(answer("getAdminGift", true, kGoldGift));
    tap(popup->getReceiveButton());
    ASSERT_EQ(queued("postAdminGift").size(), 1u);
    // The gift is on show by now and only the claim meets the lost connection.
    serveOffline();
    EXPECT_NE(offlineNotice(), nullptr);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(queued("getUserInfo").empty());
    EXPECT_EQ(flyer(popup), nullptr) << "no gold flies";
}

TEST_F(ItemGiftTest, AnyOtherKindClosesAsSoonAsItEnters) {
    // A kind that is no gift has nothing to fetch. The popup is already gone when show() returns,
    // without a request but with its result reported.
    ItemGift* popup = show(ItemGift::create(POPUP_BUY_WAND, "5"));
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(network()->queue.empty());
}

}  // namespace
