#include <string>
#include <vector>

#include "core/AdsUtil.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "core/PurchaseEvent.h"
#include "core/PurchaseTestFixture.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "shop/GoldBuyItem.h"
#include "shop/GoldBuyPopup.h"
#include "shop/ItemBuyPopup.h"
#include "shop/ShopButton.h"
#include "shop/UserBuyItem.h"
#include "shop/UserBuyPopup.h"
#include "stage/ItemKind.h"

namespace {

using gk::StandInActivity;

// The shops bought from for real: the stand-in activity's store and ads, and the game server's
// answers to the purchases.
class ShopPurchaseTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        LanguageManager::getInstace()->init("en");
        // A new ads service for each test, created once the base fixture is in place and destroyed
        // before that fixture goes.
        AdsUtil::destroyInstance();
        AdsUtil::getInstance()->init();
        // Clear of the buttons' double-click guard that counts from the start of the clock.
        frames(40);
    }
    void TearDown() override {
        AdsUtil::destroyInstance();
        PurchaseTest::TearDown();
    }

    // The callback is set before the popup is shown, so no closing can be missed. The pointer
    // returned owns nothing: a test that reads a popup after its closing must hold a reference of
    // its own.
    template <class Popup>
    Popup* shown(Popup* popup) {
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        GameManager::getInstance()->showPopup(popup, false);
        frames(40);
        return popup;
    }
    // Lists the popups of one type that stand directly on the current scene, without those already
    // closing; empty when there is no scene.
    template <class Popup>
    static std::vector<Popup*> openPopups() {
        std::vector<Popup*> found;
        loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
        if (!scene) return found;
        for (loom::Node* child : scene->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child))
                if (!popup->isClosing()) found.push_back(popup);
        return found;
    }
    // Searches depth first and does not look inside buttons. An empty name accepts any button of
    // the product; a name is needed where one product has two, as WAND_1 has with gold_button and
    // watch_button. Returns nullptr when nothing matches.
    static SpriteButton* buttonFor(loom::Node* root, const std::string& key, const std::string& name) {
        for (loom::Node* child : root->getChildren()) {
            if (auto* button = dynamic_cast<SpriteButton*>(child)) {
                if (ShopButton::productKeyOf(button->getUserObject()) == key &&
                    (name.empty() || button->getName() == name))
                    return button;
                continue;
            }
            if (SpriteButton* found = buttonFor(child, key, name)) return found;
        }
        return nullptr;
    }
    static void tap(const loom::Node* node) {
        // A node's position is in its parent's coordinates, so the parent converts it to the
        // screen. The node must therefore have a parent.
        loom::Director::getInstance()->getTouchInput()->tap(
            node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // The catalogue's product id for a key, which is what the server receives as product_code.
    static std::string codeOf(const char* key) { return PaymentConfig::getPaymentInfo(key).productId; }

    std::vector<Result> results;
};

TEST_F(ShopPurchaseTest, AnItemBoughtWithExactlyTheGoldNeededConfirmsThePopup) {
    // Exactly the price of one potion, so the purchase goes through and the scripted reply leaves
    // 29 - 29 = 0 gold.
    user->coin = 29;
    server.script(
        kBuy, {ServerReply::json(R"({"packet_status":0,"category":"5","coin":0,"items":{"I1":1,"U1":1}})")});
    // Held past its closing, to read its gold label.
    loom::RefPtr<ItemBuyPopup> popup(shown(ItemBuyPopup::create(ITEM_POTION)));
    ASSERT_NE(popup, nullptr);
    SpriteButton* price = buttonFor(popup->getContent(), ProductKey::POTION_1, "");
    ASSERT_NE(price, nullptr);
    tap(price);
    // The second tap of a double tap, once the button's guard has passed.
    frames(25);
    tap(price);
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    // Two taps, yet the server saw one purchase.
    EXPECT_EQ(buysSeen().size(), 1u);
    EXPECT_EQ(buysSeen()[0].param("product_code"), codeOf(ProductKey::POTION_1));
    EXPECT_EQ(buysSeen()[0].param("usecoin"), "1");
    EXPECT_TRUE(results[0].confirmed);
    EXPECT_EQ(user->coin, 0);
    EXPECT_EQ(popup->getGoldLabel()->getText(), "0");
}

TEST_F(ShopPurchaseTest, GoldBoughtInTheGoldShopShowsInThePopupBeneath) {
    // Too little for a stone at 49, so the tap on its price opens the gold shop. The pack of 100
    // then brings the player to 10 + 100 = 110, the coin in the scripted reply.
    user->coin = 10;
    const std::string pack = codeOf(ProductKey::GOLD_100);
    StandInActivity::scriptPurchase(StandInActivity::Done, receiptJson("order-1", pack));
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"4","coin":110})")});
    ItemBuyPopup* popup = shown(ItemBuyPopup::create(ITEM_STONE));
    ASSERT_NE(popup, nullptr);
    tap(buttonFor(popup->getContent(), ProductKey::STONE_1, ""));
    frames(40);
    ASSERT_EQ(openPopups<GoldBuyPopup>().size(), 1u);
    GoldBuyPopup* goldShop = openPopups<GoldBuyPopup>()[0];
    // The tap on the stone's price sent nothing to the server; the first purchase it sees is the
    // gold pack.
    EXPECT_TRUE(buysSeen().empty());
    tap(buttonFor(goldShop->getItemLayer(), ProductKey::GOLD_100, "price_button"));
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    // Read while the thank-you is still open: the popup beneath is brought up to date without
    // waiting for the notices to close.
    EXPECT_EQ(popup->getGoldLabel()->getText(), "110");
    // The gold shop waits for the thank-you to close; then only it goes.
    EXPECT_FALSE(goldShop->isClosing());
    ASSERT_TRUE(noticeClosed());
    frames(20);
    EXPECT_TRUE(openPopups<GoldBuyPopup>().empty());
    EXPECT_EQ(openPopups<ItemBuyPopup>(), std::vector<ItemBuyPopup*>{popup});
    // The stone itself was not bought and its popup is still open, so no Result has come back.
    EXPECT_TRUE(results.empty());
}

TEST_F(ShopPurchaseTest, ACancelledStorePurchaseLeavesTheGoldShopOpen) {
    StandInActivity::scriptPurchase(StandInActivity::Cancelled, "");
    GoldBuyPopup* shop = shown(GoldBuyPopup::create());
    tap(buttonFor(shop->getItemLayer(), ProductKey::GOLD_100, "price_button"));
    ASSERT_TRUE(pumpUntil([&] { return !iap->purchaseInProgress; }, 600));
    // Frames beyond the end of the purchase, so that a late closing or a late request to the
    // server would show up in the checks below.
    frames(60);
    EXPECT_FALSE(shop->isClosing());
    EXPECT_TRUE(buysSeen().empty());
    EXPECT_EQ(user->coin, 100);
}

// The three endings differ in one point: a rewarded video takes the wands from 3 to 4 and closes
// the shop, while the other two leave both as they were.
TEST_F(ShopPurchaseTest, TheWatchButtonGivesAWandOnlyForARewardedVideo) {
    const struct {
        const char* ending;
        int brushAfter;
        bool closed;
    } cases[] = {
        {"rewarded", 4, true},
        {"unrewarded", 3, false},
        {"closed", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        user->brush = 3;
        results.clear();
        // Must come before the shop is created, because the watch button is expected to be on as
        // soon as the shop has opened.
        StandInActivity::setAdReady(AdsUtil::kRewardedVideo, true);
        UserBuyPopup* shop = shown(UserBuyPopup::create(POPUP_BUY_WAND));
        SpriteButton* watch = buttonFor(shop->getContent(), ProductKey::WAND_1, "watch_button");
        ASSERT_NE(watch, nullptr);
        ASSERT_TRUE(watch->isEnabled());
        ASSERT_TRUE(StandInActivity::scriptAd(c.ending));
        tap(watch);
        EXPECT_FALSE(watch->isEnabled());
        frames(40);
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(results.size(), c.closed ? 1u : 0u);
        EXPECT_EQ(callsOf("playAds").size(), 1u);
        if (!c.closed) {
            // One click only: the button stays off.
            tap(watch);
            frames(5);
            EXPECT_EQ(callsOf("playAds").size(), 1u);
            shop->onClose();
            frames(20);
        }
        // Empties the recorded calls, so that the count of playAds starts from zero in the next
        // case.
        StandInActivity::clearRecords();
    }
}

TEST_F(ShopPurchaseTest, NoAdLoadedLeavesTheWatchButtonOff) {
    const struct {
        const char* name;
        int brush;
        size_t adLoadsAsked;
    } cases[] = {
        {"a wand missing: the shop asks for a video to be loaded", 3, 1},
        {"all wands held: the ads are not asked at all", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the shop opens, so the cacheAds calls counted below are those of this
        // shop alone.
        StandInActivity::clearRecords();
        StandInActivity::setAdReady(AdsUtil::kRewardedVideo, false);
        user->brush = c.brush;
        UserBuyPopup* shop = shown(UserBuyPopup::create(POPUP_BUY_WAND));
        EXPECT_EQ(callsOf("cacheAds").size(), c.adLoadsAsked);
        SpriteButton* watch = buttonFor(shop->getContent(), ProductKey::WAND_1, "watch_button");
        ASSERT_NE(watch, nullptr);
        EXPECT_FALSE(watch->isEnabled());
        auto* card = dynamic_cast<UserBuyItem*>(watch->getParent());
        ASSERT_NE(card, nullptr);
        // Goes past the disabled button and calls the card's handler directly: even then no video
        // may play and no wand may be given.
        card->onWatchAdHandler(watch->getUserObject());
        frames(10);
        EXPECT_TRUE(callsOf("playAds").empty());
        EXPECT_EQ(user->brush, c.brush);
        EXPECT_FALSE(shop->isClosing());
        shop->onClose();
        frames(20);
    }
}

TEST_F(ShopPurchaseTest, OneWandIsForSaleOnlyBelowTheMaximum) {
    const struct {
        const char* name;
        int brush;
        bool forSale;
        int brushAfter;
        // The one sale takes 19 gold, from 100 to 81, and brings the wands from 4 to 5. Where
        // nothing is sold both numbers stay as they were.
        int coinAfter;
    } cases[] = {
        {"one short of the maximum", 4, true, 5, 81},
        {"two above it, from gifts", 7, false, 7, 100},
        {"at the maximum", 5, false, 5, 100},
    };
    // Runs on over the cases because the server's list of purchases is not emptied between them:
    // it becomes 1 in the first case and must still be 1 in the other two.
    size_t buys = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->brush = c.brush;
        user->brushMax = 5;
        user->coin = 100;
        results.clear();
        StandInActivity::clearRecords();
        // A video is ready in each case, so a disabled watch button can be put down to the number
        // of wands held.
        StandInActivity::setAdReady(AdsUtil::kRewardedVideo, true);
        if (c.forSale)
            server.script(kBuy,
                          {ServerReply::json(R"({"packet_status":0,"category":"1","amount":1,"coin":81})")});
        UserBuyPopup* shop = shown(UserBuyPopup::create(POPUP_BUY_WAND));
        SpriteButton* gold = buttonFor(shop->getContent(), ProductKey::WAND_1, "gold_button");
        SpriteButton* watch = buttonFor(shop->getContent(), ProductKey::WAND_1, "watch_button");
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(watch, nullptr);
        EXPECT_EQ(watch->isEnabled(), c.forSale);
        tap(gold);
        if (c.forSale) {
            ASSERT_TRUE(serverSawBuys(++buys));
            ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
        } else {
            tap(watch);
            // Time for a wrongly sent request or a wrongly started video to appear before both are
            // ruled out.
            frames(90);
            EXPECT_TRUE(callsOf("playAds").empty());
            EXPECT_EQ(buysSeen().size(), buys) << "nothing is sent to the server";
            EXPECT_FALSE(shop->isClosing());
            shop->onClose();
            frames(20);
        }
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(user->coin, c.coinAfter);
        GameManager::getInstance()->hideProgress();
    }
}

TEST_F(ShopPurchaseTest, PiecesBoughtForGoldCloseThePieceShop) {
    user->coin = 39;
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"6","coin":0,"piece":50})")});
    UserBuyPopup* shop = shown(UserBuyPopup::create(POPUP_BUY_PUZZLE));
    tap(buttonFor(shop->getContent(), ProductKey::PIECE_50, "gold_button"));
    ASSERT_TRUE(serverSawBuys(1));
    // Any entry in results means that the shop has closed.
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(buysSeen()[0].param("product_code"), codeOf(ProductKey::PIECE_50));
    EXPECT_EQ(buysSeen()[0].param("usecoin"), "1");
    // Unlike the item popup, this shop reports no confirmation even after a successful purchase,
    // so callers can't learn from the Result whether something was bought.
    EXPECT_FALSE(results[0].confirmed);
    EXPECT_EQ(user->coin, 0);
}

}  // namespace
