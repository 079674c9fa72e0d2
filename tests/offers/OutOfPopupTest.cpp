/*
 * Builds the out-of-marbles and out-of-wands offers as real popups, taps their buttons and checks
 * what is shown, sent and handed back. A tap on a price either queues a gold purchase, opens the
 * gold shop above, or starts a store purchase; the completion then closes the offer with a
 * confirmed result. No server or store answers here, so tests play the answer themselves through
 * purchaseAnswered(). The purchase singleton, the player, the network queue and the result list
 * are shared between the cases of a loop, which is why many loops reset them first.
 */
#include <string>
#include <vector>

#include "OfferTestSupport.h"
#include "core/FriendInfo.h"
#include "core/IapUtil.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "foundation/SpriteAnimation.h"
#include "shop/OutOfPopup.h"

namespace {

using namespace offertest;

// Buttons are found by the picture they show, so a change of art in the popup has to be repeated
// here, or button() returns null.
const char* const kGoldButton = "images/common/btn/bb_s.png";
const char* const kMoneyButton = "images/common/btn/br_s.png";
const char* const kWatchButton = "images/common/btn/bp_s.png";
const char* const kAskButton = "images/common/btn/bg_s3.png";
const char* const kCloseButton = "images/common/btn/btn_x.png";

class OutOfPopupTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        // A fresh instance keeps a purchase begun by an earlier test from counting as still in
        // progress.
        IapUtil::destroyInstance();
        iap = IapUtil::getInstance();
    }
    void TearDown() override {
        // The base goes first because it removes the popups, and the purchase singleton they used
        // should still exist then.
        OfferTest::TearDown();
        IapUtil::destroyInstance();
    }

    OutOfPopup* open(POPUP_TYPE type, int stage = 12, int step = 1) {
        return show(OutOfPopup::create(type, stage, step));
    }
    SpriteButton* button(OutOfPopup* popup, const char* picture, std::size_t index = 0) {
        // Equal pictures are told apart by building order: in the wand offer gold button 0 sells
        // one wand and 1 the full set. An index past the end gives null, which tapOn() turns into
        // a failed assertion.
        const std::vector<SpriteButton*> found = buttonsOn(popup->getContentNode(), picture);
        return index < found.size() ? found[index] : nullptr;
    }
    // What the server's answer to a gold purchase does for the popup: the overlay goes, the
    // purchase ends and its completion runs.
    void purchaseAnswered() {
        iap->purchaseInProgress = false;
        GameManager::getInstance()->hideProgress();
        // The completion is copied to a local before the call, so it stays valid even if
        // purchaseDone is replaced or emptied while it runs.
        if (auto done = iap->purchaseDone) done();
    }
    static std::string productOf(const loom::RefPtr<NetworkRequest>& request) {
        return request->getParam("product_code");
    }
    static void addFriend() {
        FriendInfo buddy;
        buddy.A = "42";
        UserInfo::getInstance()->friends.push_back(buddy);
    }

    IapUtil* iap = nullptr;
};

// ------------------------------------------------------------------------------------ building

TEST_F(OutOfPopupTest, OutOfMarblesSellsOneMoreChanceForGoldOrMoney) {
    UserInfo::getInstance()->coin = 1234;
    OutOfPopup* popup = open(POPUP_OUT_OF_BALLS, 7, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupType(), POPUP_OUT_OF_BALLS);
    EXPECT_EQ(popup->getContentSize(), loom::Size2(581, 444));

    loom::Node* frame = popup->getContent()->getChildByTag(OutOfPopup::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(picturePath(frame), "images/common/frame/frame_big.png");
    EXPECT_EQ(frame->getPosition(), loom::Vec2(48, 0));
    // The picture is scaled to fit, so the size on screen is its content size times the scale.
    EXPECT_FLOAT_EQ(frame->getContentSize().width * frame->getScaleX(), 456);
    EXPECT_FLOAT_EQ(frame->getContentSize().height * frame->getScaleY(), 435);
    auto* mascot = dynamic_cast<loom::Sprite*>(popup->getContent()->getChildByTag(OutOfPopup::kMascotTag));
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(picturePath(mascot), "images/common/avatar/surprise.png");
    EXPECT_EQ(mascot->getPosition(), loom::Vec2(-219, -39));
    EXPECT_TRUE(mascot->isFlippedX());
    EXPECT_FLOAT_EQ(mascot->getContentSize().width * mascot->getScaleX(), 174);

    loom::Node* content = popup->getContentNode();
    ASSERT_NE(textOf(content, "+3"), nullptr);
    EXPECT_EQ(textOf(content, "+3")->getPosition(), loom::Vec2(-18, 28));
    const std::vector<SpriteAnimation*> marbles = nodesOf<SpriteAnimation>(content);
    ASSERT_EQ(marbles.size(), 1u);
    EXPECT_EQ(marbles[0]->getPosition(), loom::Vec2(-68, 26));
    EXPECT_FALSE(marbles[0]->isAnimating());

    struct Price {
        const char* picture;
        const char* caption;
        int x, y;
    };
    // Both buttons carry the same product key as their user object; only the way of paying
    // differs, 89 gold or 0.99.
    for (const Price& price : {Price{kGoldButton, "89", -6, -47}, Price{kMoneyButton, "0.99", 92, -47}}) {
        SpriteButton* buy = button(popup, price.picture);
        ASSERT_NE(buy, nullptr) << price.picture;
        EXPECT_EQ(captionOf(buy), price.caption);
        EXPECT_EQ(buy->getPosition(), loom::Vec2(static_cast<float>(price.x), static_cast<float>(price.y)));
        EXPECT_EQ(OfferArt::productKeyOf(buy->getUserObject()), ProductKey::ONE_MORE_CHANCE);
        EXPECT_TRUE(buy->isEnabled());
        // A price must accept a second tap, since the first may lead only to the gold shop and the
        // player then comes back to buy.
        EXPECT_TRUE(buy->isRepeatable());
    }
    ASSERT_NE(button(popup, kCloseButton), nullptr);
    EXPECT_EQ(button(popup, kCloseButton)->getPosition(), loom::Vec2(262, 211));
    ASSERT_NE(popup->getGoldLabel(), nullptr);
    EXPECT_EQ(popup->getGoldLabel()->getText(), "1,234");
    EXPECT_EQ(popup->getGoldLabel()->getPosition(), loom::Vec2(140, -118));
    // The marbles offer shows the wand counter of every popup.
    EXPECT_NE(popup->getWandWidget(), nullptr);
}

TEST_F(OutOfPopupTest, OutOfWandsOffersFriendsAWandAndAFullSet) {
    OutOfPopup* popup = open(POPUP_OUT_OF_WAND, 33, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentSize(), loom::Size2(640, 640));
    EXPECT_EQ(popup->getWandWidget(), nullptr);
    auto* mascot = popup->getContent()->getChildByTag(OutOfPopup::kMascotTag);
    EXPECT_EQ(picturePath(mascot), "images/common/avatar/cry.png");

    struct Price {
        const char* picture;
        std::size_t index;
        const char* caption;
        const char* key;
        int x, y;
    };
    // One wand costs 19 gold or a video, the full set 79 gold or 0.99. The index column is needed
    // because both gold prices use the same picture.
    const Price prices[] = {
        {kGoldButton, 0, "19", ProductKey::WAND_1, -174, -116},
        {kWatchButton, 0, "Watch", ProductKey::WAND_1, -67, -116},
        {kGoldButton, 1, "79", ProductKey::WAND_FULL_SET, 61, -116},
        {kMoneyButton, 0, "0.99", ProductKey::WAND_FULL_SET, 160, -116},
    };
    for (const Price& price : prices) {
        SpriteButton* buy = button(popup, price.picture, price.index);
        ASSERT_NE(buy, nullptr) << price.picture;
        EXPECT_EQ(captionOf(buy), price.caption) << price.picture;
        EXPECT_EQ(OfferArt::productKeyOf(buy->getUserObject()), price.key) << price.picture;
        EXPECT_EQ(buy->getPosition(), loom::Vec2(static_cast<float>(price.x), static_cast<float>(price.y)));
    }
    EXPECT_FALSE(button(popup, kWatchButton)->isRepeatable());
    EXPECT_EQ(button(popup, kCloseButton)->getPosition(), loom::Vec2(263, 246));
    EXPECT_EQ(popup->getGoldLabel()->getPosition(), loom::Vec2(136, -176));
    EXPECT_NE(textOf(popup->getContentNode(), "X 1"), nullptr);
}

TEST_F(OutOfPopupTest, TheAskAndWatchButtonsAreDecidedOnceAtBuilding) {
    // Without a video ready (no activity answers here) the watch button stays off; the JVM suite
    // shows it on with a video ready at no wand.
    struct Case {
        bool hasFriend;
        int wands;
        bool askEnabled;
    };
    // The wand count varies to show that it has no say in asking friends: a friend with 3 wands
    // still enables the button, while 2 wands without a friend do not.
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 3, true}, {false, 2, false}};
    for (const Case& c : cases) {
        // Friends added in the case before would still be listed, so the player is made anew. This
        // must come before the popup is created, as the buttons are decided then.
        UserInfo::destroyInstance();
        UserInfo::getInstance()->brush = c.wands;
        if (c.hasFriend) addFriend();
        // This popup is never shown, so no scene holds it; the reference keeps it for the checks
        // and across the frame run below.
        loom::RefPtr<OutOfPopup> popup(OutOfPopup::create(POPUP_OUT_OF_WAND, 5, 1));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getAskButton(), nullptr);
        EXPECT_EQ(popup->getAskButton()->isEnabled(), c.askEnabled) << c.hasFriend << " " << c.wands;
        EXPECT_FALSE(popup->getWatchButton()->isEnabled());
        // A friend made later does not turn the button on.
        if (!c.hasFriend) {
            addFriend();
            frames(1);
            EXPECT_FALSE(popup->getAskButton()->isEnabled());
        }
    }
}

TEST_F(OutOfPopupTest, OnlyTheWandOfferFollowsTheScreenTurning) {
    struct Case {
        POPUP_TYPE type;
        bool landscape;
        loom::Vec2 frame, content, mascot;
        float mascotWidth;
    };
    // The two marbles rows expect the same numbers in both orientations, while the wand rows
    // differ in each position and in the mascot's width.
    const Case cases[] = {
        {POPUP_OUT_OF_WAND, true, {40, 0}, {40, 0}, {-308, -53}, 209},
        {POPUP_OUT_OF_WAND, false, {0, 97}, {0, 104}, {16, -446}, 267},
        {POPUP_OUT_OF_BALLS, true, {48, 0}, {0, 0}, {-219, -39}, 174},
        {POPUP_OUT_OF_BALLS, false, {48, 0}, {0, 0}, {-219, -39}, 174},
    };
    for (const Case& c : cases) {
        // A portrait case leaves the screen turned, so each case goes back to landscape before
        // opening.
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        OutOfPopup* popup = open(c.type);
        ASSERT_NE(popup, nullptr);
        if (!c.landscape) {
            // The popup was opened in landscape and is turned while open: swapping the sizes to
            // 640 by 1100 and sending the event must make it lay itself out again.
            config->setContentSize(kLandscapeHeight, kLandscapeWidth);
            loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_resize");
        }
        loom::Node* mascot = popup->getContent()->getChildByTag(OutOfPopup::kMascotTag);
        EXPECT_EQ(popup->getContent()->getChildByTag(OutOfPopup::kFrameTag)->getPosition(), c.frame)
            << c.type << " landscape " << c.landscape;
        EXPECT_EQ(popup->getContentNode()->getPosition(), c.content) << c.type;
        EXPECT_EQ(mascot->getPosition(), c.mascot) << c.type;
        // A mirrored picture may have a negative x scale, so the width is taken from its absolute
        // value.
        EXPECT_FLOAT_EQ(mascot->getContentSize().width * std::abs(mascot->getScaleX()), c.mascotWidth)
            << c.type;
        popup->onClose();
        seconds(0.3);
    }
}

TEST_F(OutOfPopupTest, TheGoldShownFollowsThePlayersGold) {
    OutOfPopup* popup = open(POPUP_OUT_OF_WAND);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getGoldLabel()->getText(), "100");
    const int golds[] = {25000, 0, 1000000};
    const char* shown[] = {"25,000", "0", "1,000,000"};
    for (int i = 0; i < 3; ++i) {
        // The label is read straight after the event with no frame run in between, so it has to be
        // refreshed by the event handler itself.
        UserInfo::getInstance()->coin = golds[i];
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
        EXPECT_EQ(popup->getGoldLabel()->getText(), shown[i]);
    }
}

// ------------------------------------------------------------------------------------- answers

TEST_F(OutOfPopupTest, TheCloseButtonHandsBackAClearedResult) {
    for (POPUP_TYPE type : {POPUP_OUT_OF_BALLS, POPUP_OUT_OF_WAND}) {
        // show() adds each popup's result to one list, so it is emptied to let the size check
        // below count this offer alone.
        results.clear();
        OutOfPopup* popup = open(type, 9, 1);
        tapOn(button(popup, kCloseButton));
        seconds(0.3);
        ASSERT_EQ(results.size(), 1u) << type;
        // The offer was opened for stage 9, yet closing it hands back stage 0 and no confirmation,
        // so a caller can tell a refusal from a purchase.
        EXPECT_EQ(results[0].stage, 0);
        EXPECT_FALSE(results[0].confirmed);
        // The popup can still be read after leaving the scene because the fixture's shownPopup
        // holds a reference to it.
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_TRUE(buys().empty());
    }
}

TEST_F(OutOfPopupTest, AGoldPriceTheCoinsCoverIsSentToTheServer) {
    struct Case {
        POPUP_TYPE type;
        std::size_t goldButton;
        int coin;
        const char* key;
    };
    // The first two rows hold exactly the price, 89 and 19; the third holds 500 for a price of 79.
    const Case cases[] = {
        {POPUP_OUT_OF_BALLS, 0, 89, ProductKey::ONE_MORE_CHANCE},
        {POPUP_OUT_OF_WAND, 0, 19, ProductKey::WAND_1},
        {POPUP_OUT_OF_WAND, 1, 500, ProductKey::WAND_FULL_SET},
    };
    for (const Case& c : cases) {
        // Purchases are left unanswered in this test, so the request and the progress flag of the
        // case before are cleared; otherwise buys() would count the old request too.
        NetworkHandler::getInstance()->queue.clear();
        iap->purchaseInProgress = false;
        UserInfo::getInstance()->coin = c.coin;
        OutOfPopup* popup = open(c.type);
        tapOn(button(popup, kGoldButton, c.goldButton));
        const auto sent = buys();
        ASSERT_EQ(sent.size(), 1u) << c.key;
        EXPECT_EQ(productOf(sent[0]), PaymentConfig::getPaymentInfo(c.key).productId);
        EXPECT_EQ(sent[0]->getParam("usecoin"), "1");
        EXPECT_EQ(iap->offerType, 0);
        EXPECT_EQ(standInsShown("gold_shop"), 0);
        // Nothing is granted before the server answers.
        EXPECT_EQ(UserInfo::getInstance()->coin, c.coin);
        // No answer comes to take the progress overlay away, so it is hidden by hand before the
        // offer is closed.
        GameManager::getInstance()->hideProgress();
        popup->onClose();
        seconds(0.3);
    }
}

TEST_F(OutOfPopupTest, TooLittleGoldOpensTheGoldShopAboveAndBuysNothing) {
    struct Case {
        POPUP_TYPE type;
        std::size_t goldButton;
        int coin;
    };
    // The first three rows are one gold short of the prices 89, 19 and 79, and the last has none
    // at all.
    const Case cases[] = {{POPUP_OUT_OF_BALLS, 0, 88},
                          {POPUP_OUT_OF_WAND, 0, 18},
                          {POPUP_OUT_OF_WAND, 1, 78},
                          {POPUP_OUT_OF_WAND, 0, 0}};
    for (const Case& c : cases) {
        standIns.clear();
        UserInfo::getInstance()->coin = c.coin;
        OutOfPopup* popup = open(c.type);
        tapOn(button(popup, kGoldButton, c.goldButton));
        EXPECT_TRUE(buys().empty()) << c.coin;
        EXPECT_FALSE(iap->purchaseInProgress);
        ASSERT_EQ(standInsShown("gold_shop"), 1) << c.coin;
        // Above the offer, which stays open.
        EXPECT_GT(standIns.back()->getTag(), popup->getTag());
        EXPECT_TRUE(popup->getParent() && !popup->isClosing());
        GameManager::getInstance()->removeAllPopup();
        frames(1);
    }
}

TEST_F(OutOfPopupTest, GoldBoughtInTheShopAboveShowsAtOnceAndThenBuys) {
    // With 10 gold the price of 89 is out of reach and the tap opens the shop; the 320 set below
    // covers it, so the same button then buys.
    UserInfo::getInstance()->coin = 10;
    OutOfPopup* popup = open(POPUP_OUT_OF_BALLS);
    tapOn(button(popup, kGoldButton));
    ASSERT_EQ(standInsShown("gold_shop"), 1);
    UserInfo::getInstance()->coin = 320;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
    EXPECT_EQ(popup->getGoldLabel()->getText(), "320");
    // The shop lies above the offer, so it is closed and given time to go before the offer's
    // button is tapped again.
    standIns.back()->onClose();
    seconds(0.3);
    tapOn(button(popup, kGoldButton));
    EXPECT_EQ(buys().size(), 1u);
}

TEST_F(OutOfPopupTest, AMoneyPriceGoesToTheStore) {
    struct Case {
        POPUP_TYPE type;
        const char* key;
    };
    for (const Case& c : {Case{POPUP_OUT_OF_BALLS, ProductKey::ONE_MORE_CHANCE},
                          Case{POPUP_OUT_OF_WAND, ProductKey::WAND_FULL_SET}}) {
        // No store answers, so the purchase of the case before would stay open. Destroying the
        // singleton leaves the old pointer dangling, and iap must be fetched again at once.
        IapUtil::destroyInstance();
        iap = IapUtil::getInstance();
        OutOfPopup* popup = open(c.type);
        tapOn(button(popup, kMoneyButton));
        EXPECT_TRUE(iap->purchaseInProgress) << c.key;
        EXPECT_EQ(iap->productCode, PaymentConfig::getPaymentInfo(c.key).productId);
        EXPECT_EQ(iap->paymentMethod, PAY_STORE);
        EXPECT_EQ(iap->offerType, 0);
        // Starting a store purchase queues no purchase request; only the singleton's state shows
        // that it began.
        EXPECT_TRUE(buys().empty());
        GameManager::getInstance()->hideProgress();
        popup->onClose();
        seconds(0.3);
    }
}

TEST_F(OutOfPopupTest, ACompletedPurchaseHandsBackTheStageConfirmed) {
    struct Case {
        POPUP_TYPE type;
        int stage;
    };
    // No gold is set here because the fresh player's 100 covers both first gold buttons, at 89 and
    // 19. Different stage numbers prove that the result carries the stage the offer was opened
    // for.
    for (const Case& c : {Case{POPUP_OUT_OF_BALLS, 14}, Case{POPUP_OUT_OF_WAND, 230}}) {
        results.clear();
        iap->purchaseInProgress = false;
        OutOfPopup* popup = open(c.type, c.stage, 1);
        tapOn(button(popup, kGoldButton));
        purchaseAnswered();
        seconds(0.3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].stage, c.stage);
        EXPECT_EQ(results[0].step, 1);
        EXPECT_TRUE(results[0].confirmed);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(OutOfPopupTest, ADoubleTapBuysOneChanceOnly) {
    // 1000 gold would pay for several chances, so a lack of gold cannot be what stops the second
    // purchase.
    UserInfo::getInstance()->coin = 1000;
    OutOfPopup* popup = open(POPUP_OUT_OF_BALLS, 4, 1);
    SpriteButton* gold = button(popup, kGoldButton);
    SpriteButton* money = button(popup, kMoneyButton);
    tapOn(gold);
    ASSERT_EQ(buys().size(), 1u);
    // The answer comes: the offer starts closing. Taps during its closing slide, and a second
    // completion, buy nothing more and answer nothing more.
    purchaseAnswered();
    ASSERT_TRUE(popup->isClosing());
    // Raw taps are used instead of tapOn(), which would run a quarter of a second after each one
    // and could let the closing slide end before the next.
    input()->tap(gold->getParent()->convertToWorldSpace(gold->getPosition()));
    input()->tap(money->getParent()->convertToWorldSpace(money->getPosition()));
    // The handlers are also called directly, so the closing popup itself must refuse and not rely
    // on its buttons ignoring touches.
    popup->onGoldBuyHandler(gold->getUserObject());
    popup->onPriceBuyHandler(money->getUserObject());
    popup->onBuyCallbackHandler();
    seconds(0.3);
    EXPECT_EQ(buys().size(), 1u);
    // The flag was cleared by purchaseAnswered(), so a true value here would mean that the money
    // price had started a store purchase during closing.
    EXPECT_FALSE(iap->purchaseInProgress);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].confirmed);
}

TEST_F(OutOfPopupTest, ACompletionAfterTheOfferHasGoneReachesNobody) {
    OutOfPopup* popup = open(POPUP_OUT_OF_BALLS, 4, 1);
    tapOn(button(popup, kGoldButton));
    ASSERT_EQ(buys().size(), 1u);
    // The scene under the offer is left before the server answers.
    GameManager::getInstance()->changeScene(loom::Scene::create(), SCENE_EPISODE);
    frames(2);
    // The popup is off the scene but not destroyed, since shownPopup still holds it. The
    // completion therefore has an object it could reach, and must still deliver no result.
    purchaseAnswered();
    seconds(0.3);
    EXPECT_TRUE(results.empty());
}

TEST_F(OutOfPopupTest, AskingFriendsOpensAboveAndTheOfferStays) {
    // The friend is added before opening because the ask button is decided while the popup is
    // built.
    addFriend();
    OutOfPopup* popup = open(POPUP_OUT_OF_WAND);
    tapOn(popup->getAskButton());
    ASSERT_EQ(standInsShown("ask_friends"), 1);
    EXPECT_GT(standIns.back()->getTag(), popup->getTag());
    EXPECT_FALSE(popup->isClosing());
    EXPECT_TRUE(results.empty());
}

TEST_F(OutOfPopupTest, WithoutTheHooksTheButtonsLeaveTheOfferAsItIs) {
    OfferHooks::clear();
    addFriend();
    UserInfo::getInstance()->coin = 0;
    OutOfPopup* popup = open(POPUP_OUT_OF_WAND);
    tapOn(popup->getAskButton());
    tapOn(button(popup, kGoldButton));
    EXPECT_FALSE(popup->isClosing());
    // One tag means that the offer is still the only popup.
    EXPECT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u);
}

TEST_F(OutOfPopupTest, AnotherKindShowsOnlyTheFrame) {
    // A type that is neither offer still creates a popup, but its content stays empty and there is
    // no gold label, so getGoldLabel() can return null.
    OutOfPopup* popup = open(POPUP_EXIT);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->getContent()->getChildByTag(OutOfPopup::kFrameTag), nullptr);
    EXPECT_TRUE(popup->getContentNode()->getChildren().empty());
    EXPECT_EQ(popup->getGoldLabel(), nullptr);
}

}  // namespace
