/*
 * Runs the gold shop popup frame by frame through opening, expanding, buying and closing, and
 * reads the results back from its nodes as text. A click on More or Less takes the cards away,
 * eases the panel to its new size and then lays out the cards for the new state. A click on a card
 * starts a purchase in IapUtil, and the shop closes only once that purchase is granted. The
 * player's pieces, IapUtil and the screen size live outside the popup, so tests set them before
 * opening a shop and clear them between cases.
 */
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "shop/GoldBuyItem.h"
#include "shop/GoldBuyPopup.h"

namespace {

using namespace shoptest;

class GoldBuyPopupTest : public ShopTest {
protected:
    // Runs the opening frames too, so tests start from a shop that has had time to open.
    GoldBuyPopup* openShop() {
        GoldBuyPopup* shop = GoldBuyPopup::open();
        frames(kOpenFrames);
        return shop;
    }
    // Keeps only the GoldBuyItem children, in the layer's child order. Expected places are listed
    // in that order, and an empty result means the cards are off the panel.
    static std::vector<GoldBuyItem*> cards(const GoldBuyPopup* shop) {
        std::vector<GoldBuyItem*> found;
        for (loom::Node* child : shop->getItemLayer()->getChildren())
            if (auto* card = dynamic_cast<GoldBuyItem*>(child)) found.push_back(card);
        return found;
    }
    static std::vector<std::string> cardPlaces(const GoldBuyPopup* shop) {
        std::vector<std::string> places;
        for (const GoldBuyItem* card : cards(shop)) places.push_back(placeText(card));
        return places;
    }
    static std::string panelSize(const GoldBuyPopup* shop) { return sizeText(shop->getBackground()); }
    // Frames until the resize has settled; false when it never does.
    static bool resizeSettles(const GoldBuyPopup* shop) {
        // A frame runs before each look, so at least one step is always taken. The limit of 120
        // turns a resize that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            if (!shop->isResizing()) return true;
        }
        return false;
    }
    // Finds a card by the product key on its price button, since the dearer packs have no piece
    // button. The result is null when the pack is not on show, as with the last three packs in a
    // collapsed shop, so callers check it first.
    static GoldBuyItem* cardOf(const GoldBuyPopup* shop, const char* key) {
        for (GoldBuyItem* card : cards(shop))
            if (ShopButton::productKeyOf(card->getPriceButton()->getUserObject()) == key) return card;
        return nullptr;
    }
};

TEST_F(GoldBuyPopupTest, CollapsedShopShowsThreePacksFromMinus210) {
    GoldBuyPopup* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(openPopups<GoldBuyPopup>(), std::vector<GoldBuyPopup*>{shop});
    EXPECT_FALSE(shop->isExpanded());
    EXPECT_EQ(panelSize(shop), "660x325");
    EXPECT_EQ(cardPlaces(shop), (std::vector<std::string>{"-210,0", "0,0", "210,0"}));
    EXPECT_EQ(placeText(shop->getAvatar()), "-11,-308");
    EXPECT_EQ(placeText(shop->getTitleBar()), "0,210");
    EXPECT_EQ(ShopButton::captionOf(shop->getMoreButton()), "More >");
    EXPECT_TRUE(shop->getMoreButton()->isEnabled());
    EXPECT_FALSE(shop->closeCallback);
}

TEST_F(GoldBuyPopupTest, EachCardShowsItsCataloguePack) {
    // Exactly the price of the smallest pack: 250 pieces must leave its button on, while 750 and
    // 1500 are out of reach and switch theirs off.
    user->piece = 250;
    GoldBuyPopup* shop = openShop();
    // A collapsed shop holds three cards, so it has to be expanded before all six packs can be
    // compared.
    shop->onChangeExpand();
    ASSERT_TRUE(resizeSettles(shop));
    const struct {
        const char* key;
        std::vector<std::string> lines;
    } cases[] = {
        {ProductKey::GOLD_100,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '100' at 0,85",
          "picture images/common/icon/icon_gold1.png at 0,7",
          "button images/common/btn/bg_s.png '250' at 0,-57",
          "button images/common/btn/br_s.png '0.99' at 0,-101"}},
        // Too few pieces: both buttons, the piece one off.
        {ProductKey::GOLD_310,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '310' at 0,85",
          "picture images/common/icon/icon_gold2.png at 0,7",
          "off-button images/common/btn/bg_s.png '750' at 0,-57",
          "button images/common/btn/br_s.png '2.99' at 0,-101"}},
        {ProductKey::GOLD_620,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '620' at 0,85",
          "picture images/common/icon/icon_gold3.png at 0,7",
          "picture images/popup/shop/icon_hot.png at -60,40",
          "off-button images/common/btn/bg_s.png '1500' at 0,-57",
          "button images/common/btn/br_s.png '5.99' at 0,-101"}},
        {ProductKey::GOLD_1130,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '1130' at 0,85",
          "picture images/common/icon/icon_gold4.png at 0,7", "picture images/popup/shop/icon_top.png at -60,40",
          "button images/common/btn/br_s2.png '9.99' at 0,-83"}},
        {ProductKey::GOLD_2400,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '2400' at 0,85",
          "picture images/common/icon/icon_gold5.png at 0,7",
          "button images/common/btn/br_s2.png '19.99' at 0,-83"}},
        {ProductKey::GOLD_6100,
         {"picture images/popup/shop/cbg_golditem.png at 0,0", "text '6100' at 0,85",
          "picture images/common/icon/icon_gold6.png at 0,7", "picture images/popup/shop/icon_best.png at -60,40",
          "button images/common/btn/br_s2.png '49.99' at 0,-83"}},
    };
    // Packs from 1130 gold up are sold for money only. They have one button, with another
    // background and at -83 instead of -101.
    ASSERT_EQ(cards(shop).size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        GoldBuyItem* card = cardOf(shop, c.key);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(describeChildren(card), c.lines);
    }
}

// The card takes the key from the info it is given and looks the rest up in the catalogue. An
// altered amount, price or piece price therefore never shows, and a null info gives no card.
TEST_F(GoldBuyPopupTest, ACardShowsTheCatalogueNotAStaleCopy) {
    // This is a copy by value, so the changes below leave the catalogue itself alone.
    PaymentInfo stale = PaymentConfig::getPaymentInfo(ProductKey::GOLD_100);
    stale.amount = 5000;
    stale.priceUsd = 0.01f;
    stale.piecePrice = 1;
    loom::RefPtr<GoldBuyItem> card(GoldBuyItem::create(&stale));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(describeChildren(card.get())[1], "text '100' at 0,85");
    EXPECT_EQ(ShopButton::captionOf(card->getPriceButton()), "0.99");
    EXPECT_EQ(ShopButton::captionOf(card->getPieceButton()), "250");
    EXPECT_EQ(GoldBuyItem::create(nullptr), nullptr);
}

// Portrait grows in height to 605 and shows two rows of three. Landscape grows in width to the
// screen's width, at most 1300, and shows one row: a 1400 screen gives 1300, while a 1137 screen
// gives 1137 with the cards drawn closer together. Going back gives the same 660x325 panel and
// three cards on every screen.
TEST_F(GoldBuyPopupTest, MoreAndLessResizeThePanelEmptyAndBringTheCardsBack) {
    const struct {
        const char* name;
        int width, height;
        std::string expandedSize;
        std::vector<std::string> expandedPlaces;
    } cases[] = {
        {"portrait", 640, 1136, "660x605",
         {"-210,139", "0,139", "210,139", "-210,-143", "0,-143", "210,-143"}},
        {"wide landscape", 1400, 640, "1300x325",
         {"-525,0", "-315,0", "-105,0", "105,0", "315,0", "525,0"}},
        {"narrow landscape", 1137, 640, "1137x325",
         {"-459,0", "-275,0", "-91,0", "91,0", "275,0", "459,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the shop opens, so both its first layout and its resize use this
        // case's screen.
        config->setContentSize(c.width, c.height);
        GoldBuyPopup* shop = openShop();
        tap(shop->getMoreButton());
        EXPECT_TRUE(shop->isExpanded());
        EXPECT_TRUE(shop->isResizing());
        EXPECT_FALSE(shop->getMoreButton()->isEnabled());
        // The cards go at the click itself, before any frame has moved the panel.
        EXPECT_TRUE(cards(shop).empty());
        // The first step eases from nothing: the panel keeps its start size.
        frames(1);
        EXPECT_EQ(panelSize(shop), "660x325");
        frames(10);
        // In mid-resize the panel has moved but must still be empty. The cards come back only when
        // the resize is over.
        EXPECT_TRUE(cards(shop).empty());
        EXPECT_NE(panelSize(shop), "660x325");
        ASSERT_TRUE(resizeSettles(shop));
        EXPECT_TRUE(shop->getMoreButton()->isEnabled());
        EXPECT_EQ(panelSize(shop), c.expandedSize);
        EXPECT_EQ(cardPlaces(shop), c.expandedPlaces);
        EXPECT_EQ(ShopButton::captionOf(shop->getMoreButton()), "Less >");

        frames(15);  // clear of the button's double-click guard
        tap(shop->getMoreButton());
        EXPECT_FALSE(shop->isExpanded());
        EXPECT_TRUE(cards(shop).empty());
        ASSERT_TRUE(resizeSettles(shop));
        EXPECT_EQ(panelSize(shop), "660x325");
        EXPECT_EQ(cardPlaces(shop), (std::vector<std::string>{"-210,0", "0,0", "210,0"}));
        EXPECT_EQ(ShopButton::captionOf(shop->getMoreButton()), "More >");
        shop->onClose();
        // Lets the closing shop leave before the next case opens its own.
        frames(kCloseFrames);
    }
}

TEST_F(GoldBuyPopupTest, ASecondClickDuringTheResizeDoesNothing) {
    GoldBuyPopup* shop = openShop();
    shop->onChangeExpand();
    frames(5);
    // Called directly, because the disabled More button would already swallow a tap. The handler
    // itself has to ignore the call, or the shop would turn back to collapsed halfway.
    shop->onChangeExpand();
    EXPECT_TRUE(shop->isExpanded());
    EXPECT_TRUE(shop->isResizing());
    ASSERT_TRUE(resizeSettles(shop));
    EXPECT_EQ(panelSize(shop), "660x605");
    EXPECT_EQ(cards(shop).size(), 6u);
}

TEST_F(GoldBuyPopupTest, ALongFrameStillEndsTheResize) {
    GoldBuyPopup* shop = openShop();
    shop->onChangeExpand();
    frames(1);
    // One frame of two seconds jumps past the whole resize. The panel must still land on exactly
    // 605 high, not on wherever the easing would put it.
    loom::Director::getInstance()->mainLoop(2.0);
    frames(1);
    EXPECT_FALSE(shop->isResizing());
    EXPECT_TRUE(shop->getMoreButton()->isEnabled());
    EXPECT_EQ(panelSize(shop), "660x605");
}

// The resize began in portrait with a height of 605 as its goal, which means nothing on a 1400
// wide landscape screen. updateResize has to drop it and lay out the expanded state for the new
// screen, cards included.
TEST_F(GoldBuyPopupTest, AScreenChangeDuringTheResizeLaysOutTheNewStateAtOnce) {
    GoldBuyPopup* shop = openShop();
    shop->onChangeExpand();
    frames(3);
    landscape(1400);
    shop->updateResize();
    EXPECT_EQ(cards(shop).size(), 6u);
    EXPECT_EQ(panelSize(shop), "1300x325");
    ASSERT_TRUE(resizeSettles(shop));
    // Checked again after more frames, since a leftover step of the old resize would pull the
    // panel away from 1300x325.
    EXPECT_EQ(panelSize(shop), "1300x325");
    EXPECT_EQ(cards(shop).size(), 6u);
}

// The shop stays open while the purchase is pending and starts to close when it is granted. Both
// ways of paying record the product and their own payment method in IapUtil.
TEST_F(GoldBuyPopupTest, BuyingAPackClosesTheShopOnlyWhenItGoesThrough) {
    const struct {
        const char* name;
        const char* key;
        bool pieces;
        int method;
    } cases[] = {
        {"with money", ProductKey::GOLD_100, false, PAY_STORE},
        {"with pieces", ProductKey::GOLD_310, true, PAY_PIECES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A purchase still marked as running from the case before would block this one, so each
        // case gets a new IapUtil.
        IapUtil::destroyInstance();
        // Enough for the 750 pieces of the second case, and set before opening because the piece
        // button's state depends on it.
        user->piece = 1000;
        GoldBuyPopup* shop = openShop();
        GoldBuyItem* card = cardOf(shop, c.key);
        ASSERT_NE(card, nullptr);
        tap(c.pieces ? card->getPieceButton() : card->getPriceButton());
        EXPECT_TRUE(iap()->purchaseInProgress);
        EXPECT_EQ(iap()->productCode, PaymentConfig::getPaymentInfo(c.key).productId);
        EXPECT_EQ(iap()->paymentMethod, c.method);
        // Gives the shop a few frames in which it could wrongly close before the answer arrives.
        frames(5);
        EXPECT_FALSE(shop->isClosing());
        purchaseGranted();
        EXPECT_TRUE(shop->isClosing());
        frames(kCloseFrames);
        EXPECT_TRUE(openPopups<GoldBuyPopup>().empty());
        manager->hideProgress();
    }
}

// Each case calls a card's click handler in a state where no new purchase may start, then checks
// that IapUtil is as it was and the shop still open. The key is handed over by the test, so it can
// also be one the catalogue does not know.
TEST_F(GoldBuyPopupTest, ClicksThatMustNotBuy) {
    const struct {
        const char* name;
        int piecesHeld;
        bool pieceButton;
        const char* key;
        bool afterAPurchase;
    } cases[] = {
        {"a second tap while the first purchase runs", 1000, false, ProductKey::GOLD_100, true},
        {"pieces spent elsewhere since the shop was built", 10, true, ProductKey::GOLD_100, false},
        {"a key that names no product", 1000, false, "k_no_such_pack", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IapUtil::destroyInstance();
        user->piece = 1000;
        GoldBuyPopup* shop = openShop();
        GoldBuyItem* card = cardOf(shop, ProductKey::GOLD_100);
        ASSERT_NE(card, nullptr);
        if (c.afterAPurchase) card->onPriceBuyHandler(card->getPriceButton()->getUserObject());
        // Taken after the optional first purchase, so that case expects one purchase still running
        // and the other two expect none.
        const std::string codeBefore = iap()->productCode;
        const int serialPurchases = iap()->purchaseInProgress ? 1 : 0;
        // Lowered only after the shop was built with 1000 pieces. With 10 left the button still
        // looks usable, so the handler has to compare against the current count.
        user->piece = c.piecesHeld;
        loom::RefPtr<loom::Ref> key(loom::RefValue<std::string>::create(c.key));
        if (c.pieceButton)
            card->onPieceBuyHandler(key.get());
        else
            card->onPriceBuyHandler(key.get());
        EXPECT_EQ(iap()->purchaseInProgress ? 1 : 0, serialPurchases);
        EXPECT_EQ(iap()->productCode, codeBefore);
        EXPECT_FALSE(shop->isClosing());
        shop->onClose();
        frames(kCloseFrames);
        // The first case leaves a purchase unanswered. Its waiting requests are dropped here so
        // they cannot reach a later case.
        NetworkHandler::getInstance()->queue.clear();
        manager->hideProgress();
    }
}

TEST_F(GoldBuyPopupTest, ATapDuringTheClosingSlideBuysNothingMore) {
    GoldBuyPopup* shop = openShop();
    GoldBuyItem* card = cardOf(shop, ProductKey::GOLD_100);
    ASSERT_NE(card, nullptr);
    card->onPriceBuyHandler(card->getPriceButton()->getUserObject());
    purchaseGranted();
    ASSERT_TRUE(shop->isClosing());
    // With a new IapUtil no purchase is running, so only the closing shop can be what turns the
    // next click away. The empty product code below shows that the click never got as far as
    // naming a product.
    IapUtil::destroyInstance();
    card->onPriceBuyHandler(card->getPriceButton()->getUserObject());
    EXPECT_FALSE(iap()->purchaseInProgress);
    EXPECT_EQ(iap()->productCode, "");
}

// The grant arrives when the shop that asked for it is gone. It must raise no close_popup, which
// could otherwise close some other popup the player has opened since.
TEST_F(GoldBuyPopupTest, APurchaseThatEndsAfterTheShopHasGoneFindsNothing) {
    int closes = 0;
    auto listener = loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        "close_popup", [&closes](loom::CustomEvent*) { ++closes; });
    GoldBuyPopup* shop = openShop();
    GoldBuyItem* card = cardOf(shop, ProductKey::GOLD_100);
    ASSERT_NE(card, nullptr);
    card->onPriceBuyHandler(card->getPriceButton()->getUserObject());
    // The player leaves with the purchase on its way: the shop is swept off the screen.
    shop->onClose();
    frames(kCloseFrames);
    ASSERT_TRUE(openPopups<GoldBuyPopup>().empty());
    // Read after the shop has closed, so an event raised by its own closing is not counted against
    // the late grant.
    const int closesBefore = closes;
    purchaseGranted();
    frames(2);
    EXPECT_EQ(closes, closesBefore);
    // If it stayed registered, a later close_popup would write to the local count after this body
    // has returned.
    loom::Director::getInstance()->getEventDispatcher()->removeListener(listener);
}

}  // namespace
