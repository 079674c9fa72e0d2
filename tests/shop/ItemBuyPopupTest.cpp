/*
 * Checks the popup that sells one item kind in packs of one and of three: its cards, its gold
 * label and how a price tap ends. Tests open it through the hook that GameScreens::install sets,
 * and each close adds a Result to a shared list. Purchases go no further than the purchase
 * service, where the test reads what was asked for and plays the answer itself with
 * purchaseGranted. A price beyond the player's gold must lead to the gold shop instead.
 */
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "app/GameScreens.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "shop/GoldBuyPopup.h"
#include "shop/ItemBuyPopup.h"
#include "stage/ItemBuyHooks.h"
#include "stage/ItemKind.h"

namespace {

using namespace shoptest;

class ItemBuyPopupTest : public ShopTest {
protected:
    // The hooks are static, so they are cleared here or they would outlive the test that installed
    // them.
    void TearDown() override {
        ItemBuyHooks::clear();
        ShopTest::TearDown();
    }
    // Opened the way the item bar opens it: through its hook, with a close callback.
    ItemBuyPopup* openFor(int kind) {
        GameScreens::install();
        // A hook that is unset, a kind it refuses and a popup of another type all come out as
        // nullptr, so callers check the result before using it.
        BasePopup* made = ItemBuyHooks::itemBuyPopup ? ItemBuyHooks::itemBuyPopup(kind) : nullptr;
        auto* popup = dynamic_cast<ItemBuyPopup*>(made);
        if (!popup) return nullptr;
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        return show(popup);
    }
    // Finds a price button by the product key in its user object; nullptr when no button under the
    // content carries that key.
    static SpriteButton* priceOf(const ItemBuyPopup* popup, const char* key) {
        for (SpriteButton* button : buttonsUnder(popup->getContent()))
            if (ShopButton::productKeyOf(button->getUserObject()) == key) return button;
        return nullptr;
    }
    // A popup already on its way out is not closed a second time, which keeps the count in results
    // at one per popup. The frames then let the closing run to its end.
    void close(ItemBuyPopup* popup) {
        if (!popup->isClosing()) popup->onClose();
        frames(kCloseFrames);
    }

    std::vector<Result> results;
};

TEST_F(ItemBuyPopupTest, EachKindShowsItsTwoPacks) {
    const struct {
        int kind;
        const char* single;
        const char* triple;
        std::string picture;
        std::string singlePrice, triplePrice;
    } cases[] = {
        {ITEM_POTION, ProductKey::POTION_1, ProductKey::POTION_3, "images/common/item/item_potion.png", "29", "79"},
        {ITEM_ROW_BROOM, ProductKey::ROW_BROOM_1, ProductKey::ROW_BROOM_3, "images/common/item/item_rowbloom.png",
         "49", "129"},
        {ITEM_COLUMN_BROOM, ProductKey::COLUMN_BROOM_1, ProductKey::COLUMN_BROOM_3,
         "images/common/item/item_columnbloom.png", "49", "129"},
        {ITEM_STONE, ProductKey::STONE_1, ProductKey::STONE_3, "images/common/item/item_stone.png", "49", "129"},
        {ITEM_RANDOM_VIEW, ProductKey::RANDOM_VIEW_1, ProductKey::RANDOM_VIEW_3,
         "images/common/item/item_randomviewer.png", "49", "129"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ItemBuyPopup* popup = openFor(c.kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getItemKind(), c.kind);
        SpriteButton* single = priceOf(popup, c.single);
        SpriteButton* triple = priceOf(popup, c.triple);
        ASSERT_NE(single, nullptr);
        ASSERT_NE(triple, nullptr);
        // The price button's parent is the card, so these are the places of the two cards.
        EXPECT_EQ(placeText(single->getParent()), "-39,18");
        EXPECT_EQ(placeText(triple->getParent()), "125,18");
        EXPECT_EQ(describeChildren(single->getParent()),
                  (std::vector<std::string>{"panel images/common/cbg/cbg1.png 156x206 at 0,0",
                                            "picture " + c.picture + " at -10,20", "text 'X 1' at 34,-15",
                                            "button images/common/btn/bb_s.png '" + c.singlePrice + "' at -2,-74"}));
        // Index 2 is the amount text: the children come as panel, picture, text, button.
        EXPECT_EQ(describeChildren(triple->getParent())[2], "text 'X 3' at 34,-15");
        EXPECT_EQ(ShopButton::captionOf(triple), c.triplePrice);
        // 100 is the gold that the fixture's SetUp gives the player.
        EXPECT_EQ(popup->getGoldLabel()->getText(), "100");
        close(popup);
    }
}

TEST_F(ItemBuyPopupTest, NoPopupForAKindWithoutTwoPacks) {
    GameScreens::install();
    // Calls the hook itself, since openFor would also return nullptr for an unset hook. The kinds
    // with packs run from 1 to 5, so 0 and 6 are the nearest ones outside.
    for (int kind : {0, 6, 10, -1}) EXPECT_EQ(ItemBuyHooks::itemBuyPopup(kind), nullptr) << kind;
}

TEST_F(ItemBuyPopupTest, AProductWithAnUnknownItemKeepsItsPriceWithoutAPicture) {
    // A copy of the one-stone product with an item id that has no picture. The gold price of 49
    // stays, so the card must show three children instead of four.
    PaymentInfo odd = PaymentConfig::getPaymentInfo(ProductKey::STONE_1);
    odd.productKey = "k_odd_item";
    odd.itemId = 9;
    odd.productId.clear();
    ItemBuyPopup* popup = openFor(ITEM_STONE);
    // The card is never added to a parent, so this reference keeps it alive while it is examined.
    loom::RefPtr<loom::Node> card(popup->createItem(&odd));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(describeChildren(card.get()),
              (std::vector<std::string>{"panel images/common/cbg/cbg1.png 156x206 at 0,0", "text 'X 1' at 34,-15",
                                        "button images/common/btn/bb_s.png '49' at -2,-74"}));
}

TEST_F(ItemBuyPopupTest, TheGoldLabelFollowsThePlayersGold) {
    const struct {
        int coin;
        std::string shown;
    } cases[] = {{0, "0"}, {999, "999"}, {1250, "1,250"}, {1234567, "1,234,567"}};
    ItemBuyPopup* popup = openFor(ITEM_POTION);
    ASSERT_NE(popup, nullptr);
    for (const auto& c : cases) {
        user->coin = c.coin;
        // The coin is written straight into the player's record; this event is what tells the open
        // popup to read it again.
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo", nullptr);
        EXPECT_EQ(popup->getGoldLabel()->getText(), c.shown) << c.coin;
    }
}

// One stone costs 49 gold, so 49 is enough and 48 is not.
TEST_F(ItemBuyPopupTest, APriceBuysOnlyWithTheGoldHeld) {
    const struct {
        const char* name;
        int coin;
        bool bought;
    } cases[] = {
        {"exactly the price", 49, true},
        {"plenty", 5000, true},
        {"one gold short", 48, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, or a purchase still marked as running would carry over into
        // the next one.
        IapUtil::destroyInstance();
        results.clear();
        user->coin = c.coin;
        ItemBuyPopup* popup = openFor(ITEM_STONE);
        ASSERT_NE(popup, nullptr);
        tap(priceOf(popup, ProductKey::STONE_1));
        EXPECT_EQ(iap()->purchaseInProgress, c.bought);
        // Starting a purchase takes no gold by itself, so the coin is the same in both outcomes.
        EXPECT_EQ(user->coin, c.coin);
        if (c.bought) {
            EXPECT_EQ(iap()->paymentMethod, PAY_GOLD);
            EXPECT_EQ(iap()->productCode, PaymentConfig::getPaymentInfo(ProductKey::STONE_1).productId);
            purchaseGranted();
            frames(kCloseFrames);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_TRUE(results[0].confirmed);
            EXPECT_EQ(results[0].stage, 0);
            EXPECT_EQ(results[0].step, 0);
            // purchaseGranted just resets the service and runs its callback, so the progress
            // display is taken down by hand.
            manager->hideProgress();
        } else {
            frames(5);
            ASSERT_EQ(openPopups<GoldBuyPopup>().size(), 1u);
            EXPECT_FALSE(popup->isClosing());
            // The gold shop on top goes first, then the item popup that waited beneath it.
            openPopups<GoldBuyPopup>()[0]->onClose();
            frames(kCloseFrames);
            close(popup);
        }
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(ItemBuyPopupTest, ADoubleTapOnAPriceTooDearOpensOneGoldShop) {
    user->coin = 0;
    ItemBuyPopup* popup = openFor(ITEM_POTION);
    ASSERT_NE(popup, nullptr);
    SpriteButton* price = priceOf(popup, ProductKey::POTION_1);
    tap(price);
    // 18 frames put 0.3 s between the taps. A tap goes to a place on the screen, so the second one
    // lands on whatever lies there by now.
    frames(18);
    tap(price);
    frames(5);
    EXPECT_EQ(openPopups<GoldBuyPopup>().size(), 1u);
    EXPECT_FALSE(iap()->purchaseInProgress);
}

TEST_F(ItemBuyPopupTest, TheCloseButtonHandsBackNoConfirmation) {
    ItemBuyPopup* popup = openFor(ITEM_ROW_BROOM);
    ASSERT_NE(popup, nullptr);
    popup->onClose();
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].confirmed);
}

TEST_F(ItemBuyPopupTest, APurchaseEndingAfterThePopupClosedConfirmsNothing) {
    ItemBuyPopup* popup = openFor(ITEM_POTION);
    ASSERT_NE(popup, nullptr);
    // Calls the handler directly, without the button and its double-click guard. The player's 100
    // gold covers either pack, at 29 or 79, so a refusal of the second press comes from the
    // running purchase and not from the price.
    popup->onGoldBuyHandler(priceOf(popup, ProductKey::POTION_1)->getUserObject());
    ASSERT_TRUE(iap()->purchaseInProgress);
    // A second press while the first is on its way starts nothing new.
    iap()->productCode = "untouched";
    popup->onGoldBuyHandler(priceOf(popup, ProductKey::POTION_3)->getUserObject());
    EXPECT_EQ(iap()->productCode, "untouched");
    // Closing hands back the one unconfirmed Result. The grant that follows must neither add
    // another nor confirm this one.
    close(popup);
    purchaseGranted();
    frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].confirmed);
    manager->hideProgress();
}

}  // namespace
