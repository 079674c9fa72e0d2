/*
 * Drives the seasonal offer popups from creation to purchase by stepping frames on a scene. The
 * tests write the offer's type and remaining seconds into the UserInfo singleton, build a popup
 * from that state, show it, and then read its children, its labels or the purchase fields back.
 * The popup keeps looking at those same UserInfo fields while it is open, so changing them after
 * it is built plays the part of the clock moving on. What a tap on the buy button started is read
 * from IapUtil, and closings arrive in the results list.
 */
#include <string>
#include <vector>

#include "OfferTestSupport.h"
#include "core/IapUtil.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "shop/BlackFridayOfferPopup.h"
#include "shop/ChristmasOfferPopup.h"
#include "shop/EasterOfferPopup.h"
#include "shop/OfferType.h"
#include "shop/SeasonOffer.h"
#include "shop/SeasonOfferRules.h"

namespace {

using namespace offertest;

const char* const kBuyButton = "images/common/btn/red_b2.png";
const char* const kCloseButton = "images/common/btn/btn_x.png";
const char* const kPlus = "images/season/easter/icon_plus.png";

class SeasonOfferPopupTest : public OfferTest {
protected:
    // IapUtil is rebuilt for every test, so a purchase begun in one cannot show up in the next.
    // The iap pointer belongs to this instance and must be fetched again after any
    // destroyInstance.
    void SetUp() override {
        OfferTest::SetUp();
        IapUtil::destroyInstance();
        iap = IapUtil::getInstance();
    }
    void TearDown() override {
        OfferTest::TearDown();
        IapUtil::destroyInstance();
    }

    // Sets both halves of the offer state. It has to come before the popup is created, because
    // SeasonOffer decides from these two fields whether there is a popup at all and which one.
    void offerRuns(int type, int seconds) {
        UserInfo* user = UserInfo::getInstance();
        user->offerType = type;
        user->offerLeftSeconds = seconds;
    }
    // What the game clock does on the offer's last second.
    static void offerEnds() {
        // The type is cleared along with the seconds, as the countdown test finds it: once the
        // game clock has brought the seconds to 0, the type reads OFFER_NONE.
        UserInfo* user = UserInfo::getInstance();
        user->offerLeftSeconds = 0;
        user->offerType = 0;
    }
    // Recognises the button by its picture and takes the first match in the popup's content; null
    // when no button there carries that picture.
    static SpriteButton* buyButton(BasePopup* popup) {
        const std::vector<SpriteButton*> found = buttonsOn(popup->getContent(), kBuyButton);
        return found.empty() ? nullptr : found[0];
    }
    // Having a parent is not enough to count as open, since a popup that is closing can still hang
    // in the scene for a few frames.
    static bool isOpen(BasePopup* popup) { return popup->getParent() && !popup->isClosing(); }

    IapUtil* iap = nullptr;
};

// The expected layout of one offer, compared exactly with the positions of the nodes in the
// popup's content. The two gold groups are expected at amountAt first and bonusAt second, in child
// order.
struct ArtCase {
    int type;
    const char* popupName;
    const char* background;
    loom::Vec2 backgroundAt;
    loom::Vec2 closeAt;
    const char* mascot;
    loom::Vec2 mascotAt;
    loom::Vec2 timeAt;
    loom::Vec2 amountAt;
    loom::Vec2 bonusAt;
    loom::Vec2 plusAt;
    loom::Vec2 buyAt;
};

// The gold row keeps its columns in all three designs, x = -14, 70 and 161, and only its height
// follows the art. The plus has a y 4 greater than the figures beside it: -130 and -126, -74 and
// -70, -84 and -80.
const ArtCase kArtCases[] = {
    {OFFER_BLACK_FRIDAY,
     "BlackFridayOfferPopup",
     "images/season/blackfriday/bg.png",
     {73, 0},
     {260, 81},
     "images/season/blackfriday/avatar.png",
     {-179, -79},
     {92, 38},
     {-14, -130},
     {161, -130},
     {70, -126},
     {72, -210}},
    {OFFER_EASTER,
     "EasterOfferPopup",
     "images/season/easter/bg.png",
     {71, 0},
     {242, 120},
     "images/season/easter/avatar.png",
     {-182, -1},
     {92, 91},
     {-14, -74},
     {161, -74},
     {70, -70},
     {72, -160}},
    {OFFER_CHRISTMAS,
     "ChristmasOfferPopup",
     "images/season/christmas/bg.png",
     {8, -8},
     {242, 120},
     "images/season/christmas/avatar.png",
     {-182, -1},
     {92, 81},
     {-14, -84},
     {161, -84},
     {70, -80},
     {72, -170}},
};

// Goes through the three offers in one scene, so each popup is closed and given time to leave
// before the next is shown.
TEST_F(SeasonOfferPopupTest, EachOfferShowsItsArtAroundTheSameDesign) {
    for (const ArtCase& c : kArtCases) {
        offerRuns(c.type, 3725);
        BasePopup* popup = show(SeasonOffer::create());
        ASSERT_NE(popup, nullptr) << c.popupName;
        EXPECT_STREQ(popup->typeName(), c.popupName);
        loom::Node* content = popup->getContent();
        const auto background = picturesOf(content, c.background);
        ASSERT_EQ(background.size(), 1u) << c.popupName;
        EXPECT_EQ(background[0]->getPosition(), c.backgroundAt);
        const auto mascot = picturesOf(content, c.mascot);
        ASSERT_EQ(mascot.size(), 1u);
        EXPECT_EQ(mascot[0]->getPosition(), c.mascotAt);
        const auto plus = picturesOf(content, kPlus);
        ASSERT_EQ(plus.size(), 1u) << c.popupName;
        EXPECT_EQ(plus[0]->getPosition(), c.plusAt);
        ASSERT_EQ(buttonsOn(content, kCloseButton).size(), 1u);
        EXPECT_EQ(buttonsOn(content, kCloseButton)[0]->getPosition(), c.closeAt);

        auto* season = dynamic_cast<SeasonOfferPopup*>(popup);
        ASSERT_NE(season->getTimeLabel(), nullptr);
        // 3725 seconds are 1 x 3600 + 2 x 60 + 5, and from one hour up the text has an hours
        // field.
        EXPECT_EQ(season->getTimeLabel()->getText(), "01:02:05");
        EXPECT_EQ(season->getTimeLabel()->getPosition(), c.timeAt);

        // Everyone outside Easter, and every player who never paid, gets the 100 + 100 pack.
        TextBox* amount = nullptr;
        std::vector<loom::Vec2> figures;
        // A gold group is known by its shape: exactly two children, the second a TextBox and the
        // first its picture. Other children are passed over. Positions are collected in child
        // order, so the vector comparison after the loop also proves that there are two groups, no
        // more and no fewer.
        for (loom::Node* child : content->getChildren()) {
            if (child->getChildren().size() != 2) continue;
            if (auto* text = dynamic_cast<TextBox*>(child->getChildren()[1])) {
                amount = text;
                figures.push_back(child->getPosition());
                EXPECT_EQ(picturePath(child->getChildren()[0]), "images/common/icon/icon_gold1.png");
                EXPECT_FLOAT_EQ(child->getChildren()[0]->getScaleX(), 1.1f);
            }
        }
        // The loop leaves the last group found in amount, so the text read here is the bonus
        // figure. The Easter pack test compares both texts.
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getText(), "100");
        EXPECT_EQ(figures, (std::vector<loom::Vec2>{c.amountAt, c.bonusAt}));

        SpriteButton* buy = buyButton(popup);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->getPosition(), c.buyAt);
        EXPECT_EQ(captionOf(buy), "0.99");
        // The pack on sale travels as the button's user object, and OfferArt reads the product key
        // back out of it.
        EXPECT_EQ(OfferArt::productKeyOf(buy->getUserObject()), ProductKey::OFFER_GOLD_100);
        popup->onClose();
        seconds(0.3);
    }
}

// 125 seconds are 2 x 60 + 5, under an hour, so the text has no hours field.
TEST_F(SeasonOfferPopupTest, OnlyBlackFridayOutlinesItsCountdown) {
    for (const ArtCase& c : kArtCases) {
        offerRuns(c.type, 125);
        auto* popup = dynamic_cast<SeasonOfferPopup*>(show(SeasonOffer::create()));
        ASSERT_NE(popup, nullptr);
        loom::Label* label = popup->getTimeLabel()->getTextLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(popup->getTimeLabel()->getText(), "02:05");
        if (c.type == OFFER_BLACK_FRIDAY) {
            EXPECT_EQ(label->getTextColor(), loom::Rgba8(255, 255, 255, 255));
            EXPECT_EQ(label->getOutlineColor(), loom::Rgba8(0, 0, 0, 255));
            EXPECT_FLOAT_EQ(label->getOutlineWidth(), 2);
        } else {
            // The style's own colours.
            loom::RefPtr<TextBox> plain(TextBox::create(144, 40, "popup_txt_020", 28, TEXT_CENTER));
            // The reference box is built from the same style name, so an edit to the style moves
            // both sides together. The comparison fails only when the popup sets colours of its
            // own.
            EXPECT_EQ(label->getTextColor(), plain->getTextLabel()->getTextColor()) << c.popupName;
            EXPECT_EQ(label->getOutlineColor(), plain->getTextLabel()->getOutlineColor()) << c.popupName;
        }
        popup->onClose();
        seconds(0.3);
    }
}

// The most bought pack of 310 leads to the 620 offer at Easter. 620 lies in the 500 to 999 band of
// goldPicture, hence the third pile, and the bonus equals the amount.
TEST_F(SeasonOfferPopupTest, AnEasterPackOf620ShowsTwoPilesOfTheThirdSize) {
    UserInfo* user = UserInfo::getInstance();
    offerRuns(OFFER_EASTER, 500);
    // A total above zero marks a player who has paid. Without it the purchase history would not
    // count and the 100 pack would be offered, at Easter too.
    user->totalPayment = 6;
    user->buyCoin = {0, 0, 1, 0, 0, 0};  // the most bought pack is 310 gold, once
    BasePopup* popup = show(SeasonOffer::create());
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> shown;
    for (loom::Node* child : popup->getContent()->getChildren()) {
        if (child->getChildren().size() != 2) continue;
        if (auto* text = dynamic_cast<TextBox*>(child->getChildren()[1])) {
            shown.push_back(text->getText());
            EXPECT_EQ(picturePath(child->getChildren()[0]), "images/common/icon/icon_gold3.png");
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"620", "620"}));
    EXPECT_EQ(OfferArt::productKeyOf(buyButton(popup)->getUserObject()), ProductKey::OFFER_GOLD_620);
}

// The cases are no type, no time left, a type without a popup, and a time below zero. Either field
// alone is enough to refuse.
TEST_F(SeasonOfferPopupTest, NoOfferNoPopup) {
    struct Case {
        int type;
        int seconds;
    };
    for (const Case& c :
         {Case{OFFER_NONE, 500}, Case{OFFER_EASTER, 0}, Case{3, 500}, Case{OFFER_CHRISTMAS, -2}}) {
        offerRuns(c.type, c.seconds);
        EXPECT_EQ(SeasonOffer::create(), nullptr) << c.type << " " << c.seconds;
        EXPECT_FALSE(SeasonOffer::open());
    }
    // A refused open must leave nothing registered with GameManager either.
    EXPECT_TRUE(GameManager::getInstance()->getPopupTags().empty());
}

// createFor builds the kind asked for, not the kind running, yet still needs some offer to be
// running: with Easter running, asking for Christmas gives the Christmas popup, while with
// OFFER_NONE running even Easter gives null.
TEST_F(SeasonOfferPopupTest, EachKindHasItsPopupWhileAnOfferRuns) {
    struct Case {
        int running;
        int asked;
        const char* popup;  // none when null
    };
    const Case cases[] = {
        {OFFER_EASTER, OFFER_EASTER, "EasterOfferPopup"},
        {OFFER_EASTER, OFFER_CHRISTMAS, "ChristmasOfferPopup"},
        {OFFER_CHRISTMAS, OFFER_BLACK_FRIDAY, "BlackFridayOfferPopup"},
        {OFFER_CHRISTMAS, 3, nullptr},
        {OFFER_NONE, OFFER_EASTER, nullptr},
    };
    for (const Case& c : cases) {
        offerRuns(c.running, 60);
        // These popups are never shown, so no scene holds them; the RefPtr keeps each one for the
        // length of its pass.
        loom::RefPtr<BasePopup> popup(SeasonOffer::createFor(c.asked));
        if (!c.popup) {
            EXPECT_EQ(popup, nullptr) << c.running << " " << c.asked;
            continue;
        }
        ASSERT_NE(popup, nullptr) << c.popup;
        EXPECT_STREQ(popup->typeName(), c.popup);
    }
}

TEST_F(SeasonOfferPopupTest, OpenShowsTheRunningOffer) {
    offerRuns(OFFER_CHRISTMAS, 90);
    EXPECT_TRUE(SeasonOffer::open());
    ASSERT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u);
    // open returns only a bool, so the popup is looked up in the scene by the tag GameManager
    // noted for it.
    loom::Node* popup = GameManager::getInstance()->getCurrentScene()->getChildByTag(
        GameManager::getInstance()->getPopupTags()[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->typeName(), "ChristmasOfferPopup");
}

// The popups' own create functions return an object even with no offer running, where
// SeasonOffer::create gives null. Such a popup stays empty and closes itself after it is shown,
// with a single unconfirmed result.
TEST_F(SeasonOfferPopupTest, AnOfferThatEndedBeforeBuildingClosesOnceOpen) {
    offerRuns(OFFER_NONE, 0);
    for (int kind = 0; kind < 3; ++kind) {
        // Cleared for each kind, so that the size of 1 below counts this popup's closing alone.
        results.clear();
        // The three create functions return different pointer types, and the conditional operator
        // needs one common type, hence the casts to the base.
        BasePopup* popup = kind == 0   ? static_cast<BasePopup*>(BlackFridayOfferPopup::create())
                           : kind == 1 ? static_cast<BasePopup*>(EasterOfferPopup::create())
                                       : static_cast<BasePopup*>(ChristmasOfferPopup::create());
        ASSERT_NE(popup, nullptr);
        // Nothing was built beyond the base.
        EXPECT_EQ(popup->getContent()->getChildren().size(), 0u);
        show(popup);
        seconds(0.3);
        EXPECT_EQ(popup->getParent(), nullptr) << kind;
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].confirmed);
    }
}

TEST_F(SeasonOfferPopupTest, AnOfferReachingZeroWhileOpeningClosesRightAfter) {
    offerRuns(OFFER_BLACK_FRIDAY, 100);
    // The reference is held here because the popup is still questioned after it may have left the
    // scene.
    loom::RefPtr<BasePopup> popup(SeasonOffer::create());
    ASSERT_NE(popup, nullptr);
    // showPopup is called directly, so the test installs the callback itself to fill results.
    popup->closeCallback = [this](Result result) { results.push_back(result); };
    GameManager::getInstance()->showPopup(popup.get(), false);
    // Six frames begin the opening without finishing it, which the isPopupReady check confirms.
    // The offer thus ends between building and being ready.
    frames(6);
    offerEnds();
    EXPECT_FALSE(popup->isPopupReady());
    seconds(0.6);
    // The closing may be under way or already over at this moment, and both are accepted. The
    // count of results at the end shows that it was reported once.
    EXPECT_TRUE(popup->getParent() == nullptr || popup->isClosing());
    seconds(0.3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SeasonOfferPopupTest, TheCountdownFollowsTheClockAndClosesAtZero) {
    offerRuns(OFFER_EASTER, 4);
    auto* popup = dynamic_cast<SeasonOfferPopup*>(show(SeasonOffer::create()));
    ASSERT_NE(popup, nullptr);
    UserInfo* user = UserInfo::getInstance();
    // The game clock counts the offer down once a second; the label catches up within half a
    // second of each tick.
    while (user->offerLeftSeconds > 0) {
        const int before = user->offerLeftSeconds;
        // Steps frame by frame until the clock ticks. The cap of 120 frames makes a clock that
        // stands still fail the assertion below instead of looping forever.
        for (int frame = 0; frame < 120 && user->offerLeftSeconds == before; ++frame) frames(1);
        ASSERT_LT(user->offerLeftSeconds, before);
        if (user->offerLeftSeconds == 0) break;
        // Slightly more than the label's half-second step and well short of the next tick, so the
        // label has caught up and the seconds have not moved again.
        seconds(0.55);
        EXPECT_EQ(popup->getTimeLabel()->getText(), SeasonOfferRules::timeText(user->offerLeftSeconds));
        EXPECT_TRUE(isOpen(popup));
    }
    EXPECT_EQ(user->offerType, OFFER_NONE);
    seconds(0.55);
    EXPECT_FALSE(isOpen(popup));
    seconds(0.3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SeasonOfferPopupTest, BuyingSellsThePackForMoneyUnderTheOffer) {
    struct Case {
        int type;
        const char* key;
    };
    for (const Case& c : {Case{OFFER_CHRISTMAS, ProductKey::OFFER_GOLD_100},
                          Case{OFFER_BLACK_FRIDAY, ProductKey::OFFER_GOLD_100},
                          Case{OFFER_EASTER, ProductKey::OFFER_GOLD_100}}) {
        // Each pass starts with no purchase recorded. The pointer is fetched again because the old
        // one died with its instance.
        IapUtil::destroyInstance();
        iap = IapUtil::getInstance();
        offerRuns(c.type, 600);
        BasePopup* popup = show(SeasonOffer::create());
        tapOn(buyButton(popup));
        EXPECT_TRUE(iap->purchaseInProgress);
        // IapUtil holds the store's product id from the payment table, not the key carried by the
        // button.
        EXPECT_EQ(iap->productCode, PaymentConfig::getPaymentInfo(c.key).productId);
        EXPECT_EQ(iap->paymentMethod, PAY_STORE);
        EXPECT_EQ(iap->offerType, c.type);
        EXPECT_TRUE(isOpen(popup));
        // The thank-you notice closing runs the completion: the popup goes.
        iap->purchaseInProgress = false;
        // No store answers in this test, so its part is played by hand: the flag is lowered and
        // the progress display hidden before purchaseDone runs the completion.
        GameManager::getInstance()->hideProgress();
        iap->purchaseDone();
        seconds(0.3);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(SeasonOfferPopupTest, AnOfferThatHasEndedIsNotSoldByALateTap) {
    offerRuns(OFFER_CHRISTMAS, 100);
    BasePopup* popup = show(SeasonOffer::create());
    SpriteButton* buy = buyButton(popup);
    ASSERT_NE(buy, nullptr);
    // The clock ends the offer; the tap comes before the countdown's next step.
    offerEnds();
    // With the countdown stopped, the tap itself has to notice that the offer is over. Were the
    // timer left running, it could close the popup first and hide a missing check in the tap.
    popup->unschedule("season_offer_time");
    tapOn(buy);
    EXPECT_FALSE(iap->purchaseInProgress);
    // An empty code shows that the purchase was never begun, rather than begun and given up.
    EXPECT_TRUE(iap->productCode.empty());
    EXPECT_FALSE(isOpen(popup));
}

// The scene change removes the popup while its purchase is still open, so the completion runs with
// no popup left to close.
TEST_F(SeasonOfferPopupTest, ACompletionAfterThePopupHasGoneIsHarmless) {
    offerRuns(OFFER_EASTER, 600);
    BasePopup* popup = show(SeasonOffer::create());
    tapOn(buyButton(popup));
    ASSERT_TRUE(iap->purchaseInProgress);
    GameManager::getInstance()->changeScene(loom::Scene::create(), SCENE_EPISODE);
    frames(2);
    iap->purchaseInProgress = false;
    iap->purchaseDone();
    seconds(0.3);
    // Leaving with the scene does not count as a closing, and the late completion must not report
    // one.
    EXPECT_TRUE(results.empty());
}

}  // namespace
