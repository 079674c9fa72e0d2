/*
 * Plays purchases through the offer popups from the tap to the result. Each test scripts the
 * answer of the server, the store or the ad first, then shows an offer and taps a button found by
 * its picture. It pumps frames until the request, notice or result arrives, and checks the
 * player's balance and what the close callback reported. Results gather in one vector and shown
 * popups are held in another, so loops clear the results between cases and popups can be examined
 * after they close.
 */
#include <string>
#include <vector>

#include "core/AdsUtil.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/PopupType.h"
#include "core/ProductKey.h"
#include "core/PurchaseEvent.h"
#include "core/PurchaseTestFixture.h"
#include "engine/EngineServices.h"
#include "foundation/SpriteButton.h"
#include "shop/OfferArt.h"
#include "shop/OfferHooks.h"
#include "shop/OfferType.h"
#include "shop/OutOfPopup.h"
#include "shop/SeasonOffer.h"

namespace {

using gk::StandInActivity;

// Buttons are told apart by picture, since button() matches these paths against the texture key.
// The first pays with gold, the second goes through the store.
const char* const kGoldButton = "images/common/btn/bb_s.png";
const char* const kMoneyButton = "images/common/btn/br_s.png";

// Expected codes come from the payment table, so the tests follow it when a product id changes.
std::string codeOf(const char* key) {
    return PaymentConfig::getPaymentInfo(key).productId;
}

// The offers against the stand-in activity's store and ads and the loopback game server: what a
// player's taps buy, what the server is asked and what the offer's opener hears.
class OfferPurchaseTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        AdsUtil::destroyInstance();
        AdsUtil::getInstance()->init();
        // Clear of the buttons' click guard, which counts from the start of the clock.
        frames(20);
    }
    void TearDown() override {
        // Popups leave the scene before the fixture drops its own references, and the ads and base
        // fixture go after them.
        GameManager::getInstance()->removeAllPopup();
        shownPopups.clear();
        OfferHooks::clear();
        AdsUtil::destroyInstance();
        PurchaseTest::TearDown();
    }

    template <typename T>
    T* show(T* popup) {
        if (!popup) return nullptr;
        // Kept alive past its closing, so the test can look at it afterwards.
        shownPopups.emplace_back(popup);
        // Set before the popup is shown, so no answer is missed. Each call adds one entry, which
        // lets tests catch an offer that answers twice.
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        GameManager::getInstance()->showPopup(popup, false);
        // Gives the popup time to settle before it is tapped.
        frames(40);
        return popup;
    }
    // The index counts matching buttons only, in child order. Too few matches give null, which
    // tapOn reports as a failure.
    static SpriteButton* button(loom::Node* parent, const char* picture, std::size_t index = 0) {
        std::vector<SpriteButton*> found;
        for (loom::Node* child : parent->getChildren())
            if (auto* candidate = dynamic_cast<SpriteButton*>(child)) {
                // A button whose sheet is missing or is no sprite is skipped, not treated as an
                // error.
                auto* face = dynamic_cast<loom::Sprite*>(candidate->getSheet());
                const loom::Texture* texture = face ? face->getTexture() : nullptr;
                if (texture && texture->getKey().find(picture) != std::string::npos)
                    found.push_back(candidate);
            }
        return index < found.size() ? found[index] : nullptr;
    }
    static void tapOn(loom::Node* node) {
        // A failed assert returns from this helper alone, so the calling test goes on after it.
        ASSERT_NE(node, nullptr);
        // A node's position is relative to its parent, so the parent does the conversion to world
        // space.
        loom::Director::getInstance()->getTouchInput()->tap(
            node->getParent()->convertToWorldSpace(node->getPosition()));
        frames(15);
    }
    static bool isOpen(BasePopup* popup) { return popup->getParent() && !popup->isClosing(); }

    std::vector<Result> results;
    std::vector<loom::RefPtr<BasePopup>> shownPopups;
};

TEST_F(OfferPurchaseTest, OneMoreChanceForGoldIsSoldByTheServerAndConfirmsTheStage) {
    // The reply is scripted before the tap, because the request goes out as soon as frames run.
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"8","coin":11})")});
    OutOfPopup* offer = show(OutOfPopup::create(POPUP_OUT_OF_BALLS, 8, 1));
    ASSERT_NE(offer, nullptr);
    tapOn(button(offer->getContentNode(), kGoldButton));
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(buysSeen()[0].param("product_code"), codeOf(ProductKey::ONE_MORE_CHANCE));
    // Paying with gold is flagged in the request itself.
    EXPECT_EQ(buysSeen()[0].param("usecoin"), "1");
    // The reply's coin is the new balance, not a change to it: 11 in the reply leaves 11.
    EXPECT_EQ(user->coin, 11);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stage, 8);
    EXPECT_EQ(results[0].step, 1);
    EXPECT_TRUE(results[0].confirmed);
}

TEST_F(OfferPurchaseTest, TappingAgainWhileTheChanceIsBeingBoughtBuysItOnce) {
    user->coin = 500;
    // The reply is held until release(), which keeps the purchase in flight while the further
    // attempts are made.
    server.script(kBuy, {ServerReply::heldBack(R"({"packet_status":0,"category":"8","coin":411})")});
    OutOfPopup* offer = show(OutOfPopup::create(POPUP_OUT_OF_BALLS, 8, 1));
    SpriteButton* gold = button(offer->getContentNode(), kGoldButton);
    SpriteButton* money = button(offer->getContentNode(), kMoneyButton);
    tapOn(gold);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // The handlers themselves, past the loading overlay that takes the taps meanwhile.
    offer->onGoldBuyHandler(gold->getUserObject());
    offer->onPriceBuyHandler(money->getUserObject());
    server.release();
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return offer->isClosing(); }));
    // And once more while it slides out.
    offer->onGoldBuyHandler(gold->getUserObject());
    // These frames give a wrongly accepted second purchase time to show up before the counts are
    // checked.
    frames(60);
    EXPECT_EQ(buysSeen().size(), 1u);
    // The money handler must not have reached the store either.
    EXPECT_TRUE(callsOf("buyInapp").empty());
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(OfferPurchaseTest, AFullSetForMoneyConfirmsWhenTheThankYouCloses) {
    const std::string code = codeOf(ProductKey::WAND_FULL_SET);
    user->brush = 0;
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"1","amount":10})")});
    // The receipt names the same product code that the offer is expected to ask the store for.
    StandInActivity::scriptPurchase(PURCHASE_DONE, receiptJson("GPA.7001", code));
    OutOfPopup* offer = show(OutOfPopup::create(POPUP_OUT_OF_WAND, 31, 1));
    tapOn(button(offer->getContentNode(), kMoneyButton));
    ASSERT_EQ(callsOf("buyInapp").size(), 1u);
    EXPECT_EQ(callsOf("buyInapp")[0].texts, std::vector<std::string>{code});
    ASSERT_TRUE(serverSawBuys(1));
    // An offer outside the seasonal ones sends 0 as its type; the Christmas pack further down
    // sends 2.
    EXPECT_EQ(buysSeen()[0].param("offertype"), "0");
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    // The full set takes the player from 0 to 5 wands, although the reply carries an amount of 10.
    EXPECT_EQ(user->brush, 5);
    // The wands are already there, but the opener hears nothing until the thank-you notice is
    // closed.
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(noticeClosed());
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].stage, 31);
    EXPECT_TRUE(results[0].confirmed);
}

TEST_F(OfferPurchaseTest, ACancelledStorePurchaseLeavesTheOfferOpen) {
    for (int code : {PURCHASE_CANCELLED, PURCHASE_FAILED, PURCHASE_ERROR}) {
        // Drops whatever closing the offer reported at the end of the previous pass.
        results.clear();
        StandInActivity::scriptPurchase(code, "");
        OutOfPopup* offer = show(OutOfPopup::create(POPUP_OUT_OF_BALLS, 8, 1));
        tapOn(button(offer->getContentNode(), kMoneyButton));
        ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_CANCEL; })) << code;
        ASSERT_TRUE(noticeClosed());
        frames(30);
        EXPECT_TRUE(isOpen(offer)) << code;
        EXPECT_TRUE(results.empty());
        // The server's record is not cleared between passes, so this covers every ending tried so
        // far.
        EXPECT_TRUE(buysSeen().empty());
        // Closed by hand, so the next pass does not find this offer still on screen.
        offer->onClose();
        frames(30);
    }
}

TEST_F(OfferPurchaseTest, TheWatchButtonIsOnOnlyAtNoWandWithAVideoReady) {
    struct Case {
        int wands;
        bool ready;
        bool enabled;
        bool asked;
    };
    // The fields are wands, video ready, button enabled and availability asked. With 0 wands and
    // no video the button is off but a load is requested; with 1 wand a ready video changes
    // nothing.
    const Case cases[] = {
        {0, true, true, true}, {0, false, false, true}, {1, true, false, false}, {4, false, false, false}};
    for (const Case& c : cases) {
        // Without this, a load requested in an earlier case would count for this one.
        StandInActivity::clearRecords();
        StandInActivity::setAdReady(AdsUtil::kRewardedVideo, c.ready);
        // Wands and readiness are set before the offer is created, as the button is checked
        // straight after creation without showing the popup.
        user->brush = c.wands;
        loom::RefPtr<OutOfPopup> offer(OutOfPopup::create(POPUP_OUT_OF_WAND, 3, 1));
        ASSERT_NE(offer->getWatchButton(), nullptr);
        EXPECT_EQ(offer->getWatchButton()->isEnabled(), c.enabled) << c.wands << " wands, ready " << c.ready;
        // Asking loads a video when none is ready; with a wand left nothing is asked or loaded.
        EXPECT_EQ(!callsOf("cacheAds").empty(), c.asked && !c.ready) << c.wands << " wands";
    }
}

TEST_F(OfferPurchaseTest, ARewardedVideoEarnsOneWandAndConfirmsTheStage) {
    struct Case {
        const char* ending;
        int wandsAfter;
        bool confirmed;
    };
    // Only the rewarded ending gives a wand and confirms. The other three leave the count at 0 and
    // the offer open.
    const Case cases[] = {
        {"rewarded", 1, true}, {"unrewarded", 0, false}, {"closed", 0, false}, {"failed", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        results.clear();
        user->brush = 0;
        // Made ready again on each pass, since the new offer's button must start enabled.
        StandInActivity::setAdReady(AdsUtil::kRewardedVideo, true);
        loom::RefPtr<OutOfPopup> offer(show(OutOfPopup::create(POPUP_OUT_OF_WAND, 21, 1)));
        ASSERT_TRUE(offer->getWatchButton()->isEnabled());
        ASSERT_TRUE(StandInActivity::scriptAd(c.ending));
        tapOn(offer->getWatchButton());
        frames(30);
        EXPECT_EQ(user->brush, c.wandsAfter);
        // The button is spent after one video however it ended, so an unrewarded player cannot try
        // again from the same offer.
        EXPECT_FALSE(offer->getWatchButton()->isEnabled());
        if (c.confirmed) {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].stage, 21);
            EXPECT_TRUE(results[0].confirmed);
        } else {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(isOpen(offer.get()));
            // A second tap on the spent button plays nothing.
            const std::size_t played = callsOf("playAds").size();
            tapOn(offer->getWatchButton());
            EXPECT_EQ(callsOf("playAds").size(), played);
            offer->onClose();
            frames(30);
        }
    }
}

TEST_F(OfferPurchaseTest, ASeasonalPackIsBoughtUnderItsOffer) {
    const std::string code = codeOf(ProductKey::OFFER_GOLD_100);
    // The running offer is set before create(), which takes no argument and so has to find the
    // kind from the player.
    user->offerType = OFFER_CHRISTMAS;
    user->offerLeftSeconds = 900;
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"4","coin":300})")});
    StandInActivity::scriptPurchase(PURCHASE_DONE, receiptJson("GPA.7101", code));
    BasePopup* offer = show(SeasonOffer::create());
    ASSERT_NE(offer, nullptr);
    tapOn(button(offer->getContent(), "images/common/btn/red_b2.png"));
    ASSERT_EQ(callsOf("buyInapp").size(), 1u);
    EXPECT_EQ(callsOf("buyInapp")[0].texts, std::vector<std::string>{code});
    ASSERT_TRUE(serverSawBuys(1));
    // The request carries the running offer's kind, 2 for Christmas.
    EXPECT_EQ(buysSeen()[0].param("offertype"), "2");
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    EXPECT_EQ(user->coin, 300);
    ASSERT_TRUE(noticeClosed());
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    // The pack was bought, yet the result is unconfirmed: a seasonal offer has no stage waiting to
    // be opened.
    EXPECT_FALSE(results[0].confirmed);
    // The popup has left the scene by now. The pointer is still valid because show() kept a
    // reference.
    EXPECT_EQ(offer->getParent(), nullptr);
}

}  // namespace
