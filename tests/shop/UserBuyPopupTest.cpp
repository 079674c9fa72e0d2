/*
 * Checks the shop popup that sells wands or jigsaw pieces, depending on the type it is opened
 * with: the layout of its cards, which buttons are on, and what a tap or a finished video leads
 * to. The player's wands, maximum and membership are set before the shop opens, because the
 * buttons take their state from them at that moment. Gold and store purchases stop at the purchase
 * service, which the test reads and answers itself. Cards are found through the product key on
 * their buttons, and each closed shop adds one Result to a shared list.
 */
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "shop/GoldBuyPopup.h"
#include "shop/UserBuyItem.h"
#include "shop/UserBuyPopup.h"

namespace {

using namespace shoptest;

class UserBuyPopupTest : public ShopTest {
protected:
    // Opens the shop through its own static entry, which also takes the close callback. The frames
    // that follow let the popup land before a test taps on it.
    UserBuyPopup* openShop(POPUP_TYPE type) {
        UserBuyPopup* shop = UserBuyPopup::open(type, [this](Result result) { results.push_back(result); });
        frames(kOpenFrames);
        return shop;
    }
    // The cards in the order in which they hang under the content; the title and the close button
    // are left out by the cast.
    static std::vector<UserBuyItem*> cards(const UserBuyPopup* shop) {
        std::vector<UserBuyItem*> found;
        for (loom::Node* child : shop->getContent()->getChildren())
            if (auto* card = dynamic_cast<UserBuyItem*>(child)) found.push_back(card);
        return found;
    }
    // Finds the card that holds a button for this product. Two buttons of one product on the same
    // card lead to the same answer; nullptr when the shop does not sell the product.
    static UserBuyItem* cardOf(const UserBuyPopup* shop, const char* key) {
        for (UserBuyItem* card : cards(shop))
            for (SpriteButton* button : buttonsUnder(card))
                if (ShopButton::productKeyOf(button->getUserObject()) == key) return card;
        return nullptr;
    }
    // The card's buttons as "name:on" or "name:off".
    static std::vector<std::string> buttonStates(const UserBuyItem* card) {
        // The states come in the order of the card's buttons, so the expected lists depend on that
        // order as well as on the names.
        std::vector<std::string> states;
        for (SpriteButton* button : buttonsUnder(card))
            states.push_back(button->getName() + (button->isEnabled() ? ":on" : ":off"));
        return states;
    }
    // Also fits a shop that a purchase or a video has already set closing: it is then just given
    // the frames to finish, and its callback is not provoked twice.
    void closeShop(UserBuyPopup* shop) {
        if (!shop->isClosing()) shop->onClose();
        frames(kCloseFrames);
    }

    std::vector<Result> results;
};

// The wand shop has two small cards above one wide card, the piece shop four small ones in two
// rows. Places are cut to whole numbers and sizes are rounded after scaling, so a change below one
// unit may pass unnoticed.
TEST_F(UserBuyPopupTest, TheTwoShopsAndTheirCards) {
    const struct {
        POPUP_TYPE type;
        std::string title;
        std::vector<std::string> places;
        std::vector<std::string> sizes;
    } cases[] = {
        {POPUP_BUY_WAND, "Wands", {"-130,132", "123,132", "-4,-123"}, {"240x245", "240x245", "492x240"}},
        {POPUP_BUY_PUZZLE,
         "Jigsaw pieces",
         {"-130,132", "123,132", "-130,-123", "123,-123"},
         {"240x245", "240x245", "240x245", "240x245"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        UserBuyPopup* shop = openShop(c.type);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getPopupType(), c.type);
        std::vector<std::string> places, sizes;
        for (UserBuyItem* card : cards(shop)) {
            places.push_back(placeText(card));
            sizes.push_back(sizeText(card));
        }
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(sizes, c.sizes);
        bool titled = false;
        // Looks through the text boxes for one with both the right words and the right place, and
        // keeps a match once found, whatever boxes come after it.
        for (loom::Node* child : shop->getContent()->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child))
                titled = titled || (box->getText() == c.title && placeText(box) == "3,355");
        EXPECT_TRUE(titled);
        closeShop(shop);
    }
    // Any other kind is an empty frame with its close button.
    UserBuyPopup* neither = openShop(POPUP_OUT_OF_BALLS);
    ASSERT_NE(neither, nullptr);
    EXPECT_TRUE(cards(neither).empty());
    EXPECT_EQ(buttonsUnder(neither->getContent()).size(), 1u);
}

// With the fixture's 3 of 5 wands the full set is not for sale, so both of its prices are off. The
// watch button is off too, as nothing in this fixture makes a video ready.
TEST_F(UserBuyPopupTest, WandCardsShowTheirContentAndPrices) {
    UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
    const struct {
        const char* key;
        std::vector<std::string> lines;
    } cases[] = {
        {ProductKey::WAND_1,
         {"panel images/common/cbg/cbg1.png 240x245 at 0,0", "text '+1 Wand' at 0,88", "text 'X 1' at 49,9",
          "picture images/common/item/item_wand.png at -15,-2",
          "button images/common/btn/bb_s.png '19' at -57,-90",
          "off-button images/common/btn/bp_s.png 'Watch' at 53,-90"}},
        {ProductKey::WAND_FULL_SET,
         {"panel images/common/cbg/cbg1.png 240x245 at 0,0", "text 'Full set of wands' at 0,88",
          "text 'Full' at 49,9", "picture images/common/item/item_wand.png at -15,-2",
          "off-button images/common/btn/bb_s.png '79' at -49,-90",
          "off-button images/common/btn/br_s.png '0.99' at 53,-90"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        UserBuyItem* card = cardOf(shop, c.key);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(describeChildren(card), c.lines);
    }
}

// One wand is for sale below the maximum, so 3 of 5 is on and 5 or 8 of 5 is off. The full set is
// on with 1 wand held and already off with 2 of 5. The raised maximum depends on the maximum
// itself: on at 5 even when the wands are full, off at 7. Unlimited wands turn everything off.
TEST_F(UserBuyPopupTest, WandButtonsFollowTheWandsHeldWhenTheShopOpens) {
    const struct {
        const char* name;
        int brush, brushMax, membership;
        std::vector<std::string> single, fullSet, wandMax;
    } cases[] = {
        {"3 of 5",
         3,
         5,
         0,
         {"gold_button:on", "watch_button:off"},
         {"gold_button:off", "money_button:off"},
         {"money_button:on"}},
        {"1 of 5: the full set fits",
         1,
         5,
         0,
         {"gold_button:on", "watch_button:off"},
         {"gold_button:on", "money_button:on"},
         {"money_button:on"}},
        {"2 of 5",
         2,
         5,
         0,
         {"gold_button:on", "watch_button:off"},
         {"gold_button:off", "money_button:off"},
         {"money_button:on"}},
        {"full",
         5,
         5,
         0,
         {"gold_button:off", "watch_button:off"},
         {"gold_button:off", "money_button:off"},
         {"money_button:on"}},
        {"above the maximum from gifts",
         8,
         5,
         0,
         {"gold_button:off", "watch_button:off"},
         {"gold_button:off", "money_button:off"},
         {"money_button:on"}},
        {"unlimited wands",
         1,
         5,
         1,
         {"gold_button:off", "watch_button:off"},
         {"gold_button:off", "money_button:off"},
         {"money_button:off"}},
        {"maximum of 7",
         1,
         7,
         0,
         {"gold_button:on", "watch_button:off"},
         {"gold_button:on", "money_button:on"},
         {"money_button:off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the shop opens; each case then opens a shop of its own to get fresh buttons.
        user->brush = c.brush;
        user->brushMax = c.brushMax;
        user->membershipType = c.membership;
        UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
        EXPECT_EQ(buttonStates(cardOf(shop, ProductKey::WAND_1)), c.single);
        EXPECT_EQ(buttonStates(cardOf(shop, ProductKey::WAND_FULL_SET)), c.fullSet);
        EXPECT_EQ(buttonStates(cardOf(shop, ProductKey::WAND_MAX_PLUS_1)), c.wandMax);
        closeShop(shop);
    }
    // The piece shop knows nothing of wands.
    user->membershipType = 1;
    UserBuyPopup* pieces = openShop(POPUP_BUY_PUZZLE);
    // Membership 1 turned off each button in the wand shop, yet the price of each piece pack stays
    // on.
    for (UserBuyItem* card : cards(pieces))
        EXPECT_EQ(buttonStates(card), std::vector<std::string>{"gold_button:on"});
}

// With a maximum of 5 the row steps by 62, from -177 to 71, followed by a sixth wand with the
// package over the same spot. With 7 the step is 56, from -177 to 159, and the row ends with the
// icon_max picture instead.
TEST_F(UserBuyPopupTest, TheWandMaximumCardShowsTheRowOfWands) {
    const struct {
        int brushMax;
        std::vector<std::string> pictures;
    } cases[] = {
        {5, {"-177,-2", "-115,-2", "-53,-2", "9,-2", "71,-2", "163,-2 item_wand", "163,-2 package"}},
        {7, {"-177,-2", "-121,-2", "-65,-2", "-9,-2", "47,-2", "103,-2", "159,-2", "180,50 icon_max"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brushMax);
        user->brushMax = c.brushMax;
        UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
        UserBuyItem* card = cardOf(shop, ProductKey::WAND_MAX_PLUS_1);
        ASSERT_NE(card, nullptr);
        std::vector<std::string> pictures;
        int rowWands = 0;
        for (loom::Node* child : card->getChildren()) {
            // The card's panel is left out by its own type first; what is not a sprite, such as
            // texts and buttons, is skipped as well.
            if (dynamic_cast<loom::NineSliceSprite*>(child) || !dynamic_cast<loom::Sprite*>(child)) continue;
            const std::string path = picturePath(child);
            std::string line = placeText(child);
            // The counter moves for wand pictures alone, since the right side of the condition is
            // not evaluated for others. The first brushMax wands are noted by place only. With 5,
            // the sixth finds the counter at 5, fails the comparison and is noted with its name
            // below.
            if (path.find("item_wand") != std::string::npos && rowWands++ < c.brushMax) {
                pictures.push_back(line);
                continue;
            }
            // Cuts the folder and the extension off, so images/common/item/item_wand.png becomes
            // item_wand.
            const std::string file = path.substr(path.rfind('/') + 1);
            pictures.push_back(line + " " + file.substr(0, file.find('.')));
        }
        EXPECT_EQ(pictures, c.pictures);
        closeShop(shop);
    }
}

TEST_F(UserBuyPopupTest, PiecePacksShowTheirHeapAndAGoldPrice) {
    UserBuyPopup* shop = openShop(POPUP_BUY_PUZZLE);
    const struct {
        const char* key;
        std::string picture;
        std::string price;
    } cases[] = {
        {ProductKey::PIECE_10, "images/common/icon/icon_puzzle1.png", "9"},
        {ProductKey::PIECE_50, "images/common/icon/icon_puzzle2.png", "39"},
        {ProductKey::PIECE_100, "images/common/icon/icon_puzzle3.png", "69"},
        {ProductKey::PIECE_200, "images/common/icon/icon_puzzle4.png", "129"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        UserBuyItem* card = cardOf(shop, c.key);
        ASSERT_NE(card, nullptr);
        std::vector<std::string> lines = describeChildren(card);
        // Stops here on a wrong count, because the checks below read the lines by index.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], "picture " + c.picture + " at 0,0");
        EXPECT_EQ(lines[3], "button images/common/btn/bb_s.png '" + c.price + "' at 0,-90");
    }
}

// The cases stand on both sides of the price: 19 gold pays for a wand at 19 and 18 does not, while
// 500 covers the 200 pieces at 129 and 0 does not cover even the cheapest pack at 9.
TEST_F(UserBuyPopupTest, AGoldPricePaysOnlyWithTheGoldHeld) {
    const struct {
        const char* name;
        POPUP_TYPE type;
        const char* key;
        int coin;
        bool bought;
    } cases[] = {
        {"one wand with just enough", POPUP_BUY_WAND, ProductKey::WAND_1, 19, true},
        {"one wand a gold short", POPUP_BUY_WAND, ProductKey::WAND_1, 18, false},
        {"pieces with plenty", POPUP_BUY_PUZZLE, ProductKey::PIECE_200, 500, true},
        {"pieces without gold", POPUP_BUY_PUZZLE, ProductKey::PIECE_10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops whatever purchase the previous case left in the service, so purchaseInProgress
        // speaks for this tap alone.
        IapUtil::destroyInstance();
        user->coin = c.coin;
        UserBuyPopup* shop = openShop(c.type);
        UserBuyItem* card = cardOf(shop, c.key);
        ASSERT_NE(card, nullptr);
        tap(card->getGoldButton());
        EXPECT_EQ(iap()->purchaseInProgress, c.bought);
        // The tap itself takes no gold, whether it starts a purchase or opens the gold shop.
        EXPECT_EQ(user->coin, c.coin);
        if (c.bought) {
            EXPECT_EQ(iap()->paymentMethod, PAY_GOLD);
            EXPECT_EQ(iap()->productCode, PaymentConfig::getPaymentInfo(c.key).productId);
            EXPECT_TRUE(openPopups<GoldBuyPopup>().empty());
            purchaseGranted();
            // No frame has run since the grant, so the shop starts closing within the purchase
            // callback itself.
            EXPECT_TRUE(shop->isClosing());
            manager->hideProgress();
        } else {
            // The gold shop comes on top; this shop waits beneath.
            frames(5);
            const auto goldShops = openPopups<GoldBuyPopup>();
            ASSERT_EQ(goldShops.size(), 1u);
            EXPECT_FALSE(shop->isClosing());
            // Ends the gold shop through its own handler; the shop beneath must stay open even
            // after the one on top has gone.
            goldShops[0]->onGlodBuyHandler();
            frames(kCloseFrames);
            EXPECT_TRUE(openPopups<GoldBuyPopup>().empty());
            EXPECT_FALSE(shop->isClosing());
        }
        closeShop(shop);
        NetworkHandler::getInstance()->queue.clear();
    }
    // The shop never fills its Result.
    for (const Result& result : results) EXPECT_FALSE(result.confirmed);
    // One Result for each of the four cases, whether the purchase closed the shop or closeShop
    // did.
    EXPECT_EQ(results.size(), 4u);
}

TEST_F(UserBuyPopupTest, TheMoneyPriceGoesToTheStore) {
    // With 1 wand the full set is for sale; at the fixture's 3 its money button would be off and
    // the tap would do nothing.
    user->brush = 1;
    UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
    UserBuyItem* card = cardOf(shop, ProductKey::WAND_FULL_SET);
    ASSERT_NE(card, nullptr);
    tap(card->getMoneyButton());
    EXPECT_TRUE(iap()->purchaseInProgress);
    EXPECT_EQ(iap()->paymentMethod, PAY_STORE);
    EXPECT_EQ(iap()->productCode, PaymentConfig::getPaymentInfo(ProductKey::WAND_FULL_SET).productId);
    // A second tap while the store works buys nothing more.
    frames(20);
    // A marker: a second purchase would write its own product code over it.
    iap()->productCode = "untouched";
    tap(card->getMoneyButton());
    EXPECT_EQ(iap()->productCode, "untouched");
    manager->hideProgress();
}

TEST_F(UserBuyPopupTest, ARewardedVideoGivesOneWandAndClosesTheShop) {
    const struct {
        const char* name;
        bool rewarded;
        int brushAfter;
        bool closes;
    } cases[] = {
        {"rewarded", true, 4, true},
        {"ended without the reward", false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->brush = 3;
        UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
        UserBuyItem* card = cardOf(shop, ProductKey::WAND_1);
        ASSERT_NE(card, nullptr);
        // Stands for the end of the video, so no ad has to be loaded or played. With the reward
        // the wands go from 3 to 4 and the shop starts closing at once; without it neither
        // changes.
        card->onWatchCallback(c.rewarded);
        EXPECT_EQ(user->brush, c.brushAfter);
        EXPECT_EQ(shop->isClosing(), c.closes);
        closeShop(shop);
    }
}

TEST_F(UserBuyPopupTest, AVideoThatEndsAfterTheShopHasGoneStillGivesItsWand) {
    UserBuyPopup* shop = openShop(POPUP_BUY_WAND);
    // The reference keeps the card alive after its shop is gone, as the callback is still to be
    // called on it.
    loom::RefPtr<UserBuyItem> card(cardOf(shop, ProductKey::WAND_1));
    ASSERT_NE(card, nullptr);
    closeShop(shop);
    ASSERT_TRUE(openPopups<UserBuyPopup>().empty());
    card->onWatchCallback(true);
    EXPECT_EQ(user->brush, 4);
    // The wand is given, from 3 to 4, but the shop does not report its closing a second time: the
    // one Result is from closeShop.
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
