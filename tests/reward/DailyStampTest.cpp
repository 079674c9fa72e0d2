/*
 * Runs the daily stamp popup against a queue of requests that the tests answer by hand. Opening it
 * queues getDailyStamp; a good answer stamps the cards and enables the receive button; receiving
 * queues postDailyStamp; and a granted claim queues getUserInfo to reload the player. Whether it
 * ends by a claim, a refusal or a lost connection, the popup must leave the scene and report one
 * result, so that whatever opened it can go on.
 */
#include "OfflineRewardTestSupport.h"
#include "reward/DailyStamp.h"
#include "reward/DailyStampItem.h"
#include "reward/DailyStampRules.h"

namespace {

using rewardtest::picturesUnder;
using rewardtest::textsUnder;

// Adds shortcuts for opening the popup, writing the server's answer and reading what the cards
// show.
class DailyStampTest : public rewardtest::OfflineRewardTest {
protected:
    DailyStamp* open() { return show(DailyStamp::create()); }
    // An accepted answer, status 0, with the given day as the one due.
    static std::string dailyReply(int day) {
        return "{\"packet_status\":0,\"daily\":" + std::to_string(day) + "}";
    }
    // The cards' looks in card order, so that a whole row can be compared in one step.
    static std::vector<int> looks(const DailyStamp* popup) {
        std::vector<int> found;
        for (const auto& card : popup->getCards()) found.push_back(card->getLook());
        return found;
    }
    // A missing label and an empty one both read as "", so a test that expects text also fails
    // when the label is not there.
    static std::string dayText(DailyStampItem* card) {
        auto* label = dynamic_cast<TextBox*>(card->getCardNode()->getChildByName(DailyStampItem::kDayName));
        return label ? label->getText() : "";
    }
    static std::string amountText(DailyStampItem* card) {
        auto* label =
            dynamic_cast<TextBox*>(card->getCardNode()->getChildByName(DailyStampItem::kAmountName));
        return label ? label->getText() : "";
    }
};

TEST_F(DailyStampTest, BuildsSevenCardsAndAsksForTheDayWhenItOpens) {
    DailyStamp* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getCards().size(), 7u);
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        DailyStampItem* card = popup->getCards()[index].get();
        EXPECT_EQ(card->getPosition(), DailyStampRules::cardPosition(index));
        // Days count from 1 while cards are indexed from 0.
        EXPECT_EQ(card->day, index + 1);
        EXPECT_EQ(dayText(card), "Day " + std::to_string(index + 1));
    }
    EXPECT_EQ(popup->getMessageText()->getText(),
              LanguageManager::getInstace()->getText("popup_msg_dailystamp"));
    // The day is not known yet, so there is nothing to receive.
    EXPECT_FALSE(popup->getReceiveButton()->isEnabled());
    EXPECT_EQ(rewardtest::caption(popup->getReceiveButton()),
              LanguageManager::getInstace()->getText("common_button_receive"));
    EXPECT_EQ(queued("getDailyStamp").size(), 1u);
    // The day can only come from the server, so the request must not be served while offline.
    EXPECT_FALSE(queued("getDailyStamp")[0]->offlineCapable);
    EXPECT_EQ(popup->getAvatar()->getPosition(), loom::Vec2(-322, -127));
}

TEST_F(DailyStampTest, EachCardShowsItsDaysReward) {
    const struct {
        int day;
        std::string picture;
        std::string amount;
    } cases[] = {
        {1, "images/common/item/item_potion.png", "x1"},
        {3, "images/common/item/item_columnbloom.png", "x1"},
        {4, "images/common/icon/icon_puzzle_big.png", "x20"},
        {6, "images/common/item/item_randomviewer.png", "x1"},
        {7, "images/common/icon/icon_puzzle_big.png", "x50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // A card can be built on its own from its day, without the popup or an answer from the
        // server.
        loom::RefPtr<DailyStampItem> card(DailyStampItem::create(c.day));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(rewardtest::contains(picturesUnder(card.get()), c.picture));
        EXPECT_EQ(amountText(card.get()), c.amount);
    }
}

TEST_F(DailyStampTest, StampsTheDaysUpToTheOneDue) {
    using L = DailyStampRules::Look;
    const int D = L::LOOK_DEFAULT, C = L::LOOK_COMPLETED, T = L::LOOK_TODAY;
    const struct {
        int day;
        std::vector<int> looks;
        const char* messageKey;
    } cases[] = {
        {1, {T, D, D, D, D, D, D}, "popup_msg_dailystamp"},
        {5, {C, C, C, C, T, D, D}, "popup_msg_dailystamp"},
        {7, {C, C, C, C, C, C, T}, "popup_msg_dailystamp_last"},
        // Past the card's last day: every day stamped, none today, and the day is claimed all the same.
        {8, {C, C, C, C, C, C, C}, "popup_msg_dailystamp"},
        {9, {C, C, C, C, C, C, C}, "popup_msg_dailystamp"},
    };
    // Each round opens a new popup and closes it again at the end, so the rounds do not see each
    // other's cards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        DailyStamp* popup = open();
        ASSERT_TRUE(answer("getDailyStamp", true, dailyReply(c.day)));
        EXPECT_EQ(looks(popup), c.looks);
        EXPECT_EQ(popup->getMessageText()->getText(), LanguageManager::getInstace()->getText(c.messageKey));
        EXPECT_TRUE(popup->getReceiveButton()->isEnabled());
        // Days 8 and 9 have no card of their own: day 8 would ask for index 7 of seven cards.
        // These rounds check the claim instead and skip the checks on today's card.
        if (c.day > DailyStampRules::kCardCount) {
            for (const auto& card : popup->getCards()) EXPECT_EQ(card->getLocalZOrder(), 0);
            popup->onReceiveHandler();
            EXPECT_EQ(queued("postDailyStamp").size(), 1u);
            // The claim was never answered, so it is dropped here; otherwise the next round would
            // count two.
            network()->queue.clear();
            popup->onClose();
            frames(kCloseFrames);
            continue;
        }
        DailyStampItem* today = popup->getCards()[c.day - 1].get();
        // Order 1 lifts today's card above cards at order 0, so its oversized stamp is not hidden
        // behind them.
        EXPECT_EQ(today->getLocalZOrder(), 1);
        // Today's stamp drops from three times its size onto the card.
        loom::Node* stamp = today->getCardNode()->getChildByName(DailyStampItem::kStampName);
        ASSERT_NE(stamp, nullptr);
        // Read before any time passes, while the drop is still at its start.
        EXPECT_FLOAT_EQ(stamp->getScaleX(), 3.0f);
        // Enough time for the drop to finish.
        seconds(0.4);
        EXPECT_FLOAT_EQ(stamp->getScaleX(), 1.0f);
        EXPECT_FALSE(amountText(today).empty());
        // On day 1 there is no earlier card to look at. From day 2 on, the first card must have
        // its completed background and check mark and no longer show an amount.
        if (c.day > 1) {
            DailyStampItem* before = popup->getCards()[0].get();
            EXPECT_TRUE(
                rewardtest::contains(picturesUnder(before), "images/popup/daily/cbg_item_completed.png"));
            EXPECT_TRUE(rewardtest::contains(picturesUnder(before), "images/popup/daily/icon_check.png"));
            EXPECT_EQ(amountText(before), "");
        }
        popup->onClose();
        frames(kCloseFrames);
    }
}

TEST_F(DailyStampTest, ClosesWithoutARewardWhenNoDayTheCardHasIsDue) {
    // The refused case carries a valid day 3, so it shows that the status alone is enough to turn
    // the answer down.
    const struct {
        const char* name;
        bool ok;
        std::string reply;
    } cases[] = {
        {"day 0", true, "{\"packet_status\":0,\"daily\":0}"},
        {"no day", true, "{\"packet_status\":0}"},
        {"refused", true, "{\"packet_status\":7,\"daily\":3}"},
        {"a negative day", true, "{\"packet_status\":0,\"daily\":-3}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of results outlives a round, so it is emptied to let each round count its own.
        results.clear();
        DailyStamp* popup = open();
        ASSERT_TRUE(answer("getDailyStamp", c.ok, c.reply));
        EXPECT_FALSE(popup->getReceiveButton()->isEnabled());
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(results.size(), 1u);
        EXPECT_TRUE(queued("postDailyStamp").empty());
        // Nothing was granted, so there is no player state to reload.
        EXPECT_TRUE(queued("getUserInfo").empty());
    }
}

TEST_F(DailyStampTest, ReceiveClaimsOnceAndReloadsThePlayerState) {
    DailyStamp* popup = open();
    ASSERT_TRUE(answer("getDailyStamp", true, dailyReply(3)));
    // Two taps and a direct call of the handler make three attempts, and only the first may queue
    // a claim.
    tap(popup->getReceiveButton());
    frames(20);
    tap(popup->getReceiveButton());
    popup->onReceiveHandler();
    const std::vector<NetworkRequest*> claims = queued("postDailyStamp");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]->getParam("ver"), "2");
    EXPECT_FALSE(claims[0]->offlineCapable);
    // Keeps the request alive after it has been answered, so that the same one can be answered
    // again below.
    loom::RefPtr<NetworkRequest> claim(claims[0]);
    ASSERT_TRUE(answer("postDailyStamp", true));
    // A resent request answered a second time changes nothing more.
    deliver(claim.get(), true, "{\"packet_status\":0}");
    // Still one reload after two successful answers.
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DailyStampTest, ARefusedClaimClosesWithoutReloading) {
    DailyStamp* popup = open();
    ASSERT_TRUE(answer("getDailyStamp", true, dailyReply(2)));
    // Calls the handler directly, as the test is about the answer and not about the button.
    popup->onReceiveHandler();
    ASSERT_TRUE(answer("postDailyStamp", true, "{\"packet_status\":4}"));
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(queued("getUserInfo").empty()) << "no reward to reload";
}

TEST_F(DailyStampTest, WithoutAConnectionTheDayCannotComeAndThePopupCloses) {
    DailyStamp* popup = open();
    // The request for the day finds no connection, so the popup never learns a day.
    serveOffline();
    EXPECT_NE(offlineNotice(), nullptr) << "the player hears why";
    EXPECT_FALSE(popup->getReceiveButton()->isEnabled());
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u) << "the map's sequence goes on";
    EXPECT_TRUE(queued("postDailyStamp").empty());
}

TEST_F(DailyStampTest, AClaimThatMeetsNoConnectionClosesWithoutReloading) {
    DailyStamp* popup = open();
    ASSERT_TRUE(answer("getDailyStamp", true, dailyReply(2)));
    // Here the day did arrive and the connection is lost only at the claim. The result must still
    // be reported, but without a reload, since nothing was granted.
    tap(popup->getReceiveButton());
    ASSERT_EQ(queued("postDailyStamp").size(), 1u);
    serveOffline();
    EXPECT_NE(offlineNotice(), nullptr);
    EXPECT_TRUE(queued("getUserInfo").empty());
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DailyStampTest, ReceiveDoesNothingBeforeTheDayIsKnown) {
    DailyStamp* popup = open();
    // The disabled button does not stop a direct call, so the handler itself has to refuse while
    // no day is known.
    popup->onReceiveHandler();
    EXPECT_TRUE(queued("postDailyStamp").empty());
}

TEST_F(DailyStampTest, TheMascotFollowsTheScreensShape) {
    DailyStamp* popup = open();
    portrait();
    // The open popup places its mascot anew on this event, so it has to be sent after the screen
    // has changed shape.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_resize", nullptr);
    EXPECT_EQ(popup->getAvatar()->getPosition(), loom::Vec2(4, -462));
    EXPECT_EQ(popup->getAvatar()->getLocalZOrder(), 2);
}

}  // namespace
