/*
 * Shows the offer for a player out of marbles or out of wands and closes with a confirmed result
 * once a purchase or a video has delivered. initWithParams builds one of the two layouts, whose
 * buttons carry product keys; the tap handlers look the product up by that key and start the
 * purchase. Successful answers meet in onBuyCallbackHandler, which fills in the result and closes
 * at most once. The gold shop and the friends popup open above the offer without answering it.
 * Meanwhile "update_userinfo" keeps the shown gold balance current.
 */
#include "shop/OutOfPopup.h"

#include "core/AdsUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/IapUtil.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/OfferArt.h"
#include "shop/OfferHooks.h"
#include "shop/OfferType.h"
#include "shop/OutOfOfferRules.h"

namespace {

const char* const kFramePicture = "images/common/frame/frame_big.png";
const char* const kClosePicture = "images/common/btn/btn_x.png";
const char* const kCoinIcon = "images/common/icon/icon_coin.png";
const char* const kDollarIcon = "images/common/icon/icon_dollar.png";
const char* const kGoldButton = "images/common/btn/bb_s.png";
const char* const kMoneyButton = "images/common/btn/br_s.png";
const char* const kPuzzlePanel = "images/popup/puzzle/cbg_current.png";
const char* const kCard = "images/common/cbg/cbg1.png";
const char* const kWandPicture = "images/common/item/item_wand.png";
const int kFrameX = 48;
const int kGoldLabelGap = 15;

// The centre rectangles that stretch; the borders around them keep their size. For the cards that
// leaves 20 points at the left and at the top.
const loom::Rect kPuzzlePanelInsets(20, 10, 322, 28);
const loom::Rect kCardInsets(20, 20, 60, 60);

OfferArt::ButtonLook goldLook() {
    return {kGoldButton, kCoinIcon, 25, 24, 25, 0};
}

OfferArt::ButtonLook moneyLook() {
    return {kMoneyButton, kDollarIcon, 20, 24, 20, 0};
}

OfferArt::ButtonLook closeLook() {
    return {kClosePicture, "", 0, 24, 2, 0};
}

}  // namespace

OutOfPopup* OutOfPopup::create(POPUP_TYPE type, int stage, int step) {
    auto* popup = new (std::nothrow) OutOfPopup();
    return loom::finishCreate(popup, popup && popup->initWithParams(type, stage, step));
}

// The button handlers hold a plain pointer to this popup, so they are cleared before it goes.
// Clearing starts at the content root to reach the buttons below contentNode as well.
OutOfPopup::~OutOfPopup() {
    OfferArt::silenceButtons(getContent());
}

bool OutOfPopup::initWithParams(POPUP_TYPE type, int stageNumber, int stepNumber) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    // The tag lets the frame be resized and moved later. The x of 48 lasts only for the marbles
    // offer, since applyWandLayout sets another position for wands.
    OfferArt::addPicture(getContent(), kFramePicture, kFrameX, 0, 0, 0, kFrameTag);
    // The offer's texts, panels and buttons hang under this one node, so applyWandLayout can move
    // them together. It must exist before either create method runs, as both use it as the parent.
    contentNode = loom::Node::create();
    if (!contentNode) return false;
    addContent(contentNode.get(), 0, 0, 0);
    stage = stageNumber;
    step = stepNumber;
    popupType = type;

    if (type == POPUP_OUT_OF_WAND) {
        setContentSize(640, 640);
        resizeTag(kFrameTag, 581, 532);
        // Position and size do not matter yet: applyWandLayout sets both through the tag, which is
        // why it comes after the frame and the mascot have been added.
        OfferArt::addPicture(getContent(), "images/common/avatar/cry.png", 0, 0, 0, 0, kMascotTag);
        createOutOfWand();
        applyWandLayout();
    } else if (type == POPUP_OUT_OF_BALLS) {
        setContentSize(581, 444);
        resizeTag(kFrameTag, 456, 435);
        createOutOfBalls();
        // The marbles offer has one fixed arrangement, so its mascot gets the final place and size
        // at once.
        if (loom::Sprite* mascot = OfferArt::addPicture(getContent(), "images/common/avatar/surprise.png",
                                                        -219, -39, 174, 370, kMascotTag))
            mascot->setFlippedX(true);
        createUserWand();
    }
    listenToGold();
    return true;
}

void OutOfPopup::listenToGold() {
    // Tied to this node, the listener hears balance changes while the offer is open, for example
    // after gold was bought in the shop above it.
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create("update_userinfo", [this](loom::CustomEvent*) { onBuyGoldUpdate(); }),
        this);
}

// Keeps the label in goldLabel so that onBuyGoldUpdate can rewrite its text. It may be null when
// the box cannot be made, hence the checks here and there.
void OutOfPopup::addGoldLabel(int width, int x, int y) {
    goldLabel = OfferArt::addPlainText(contentNode.get(), width, 55, "popup_txt_009", 24, TEXT_MIDDLE_RIGHT,
                                       StringUtil::getStringToPrice(UserInfo::getInstance()->coin), x, y);
    if (goldLabel) goldLabel->addIcon(ImageManager::getSprite(kCoinIcon), kGoldLabelGap, true);
}

// ------------------------------------------------------------------------------ out of marbles

void OutOfPopup::createOutOfBalls() {
    // Elements are placed by their centres relative to contentNode, so the numbers below hold
    // wherever that node stands.
    loom::Node* parent = contentNode.get();
    OfferArt::addKeyText(parent, 320, 45, "popup_title_001", 36, TEXT_CENTER, "popup_title_out_of_balls", 44,
                         149);
    OfferArt::addKeyText(parent, 320, 45, "popup_txt_007", 30, TEXT_CENTER, "popup_msg_out_of_balls", 42,
                         108);
    OfferArt::addPanel(parent, kPuzzlePanel, kPuzzlePanelInsets, 321, 166, 44, -2);
    if (SpriteAnimation* marble =
            SpriteAnimation::create("images/stage/icon_marble.png", 45, 56, 70, -1, false, false)) {
        marble->setPosition(-68, 26);
        parent->addChild(marble);
    }
    OfferArt::addPlainText(parent, 40, 40, "popup_txt_007", 30, TEXT_MIDDLE_LEFT, "+3", -18, 28);
    OfferArt::addKeyText(parent, 210, 40, "popup_txt_009", 24, TEXT_CENTER, "popup_txt_play_on_with", 95, 28);

    // One product is sold in two ways. Both buttons carry the same key, and the handler they call
    // decides whether gold or the store pays.
    const PaymentInfo& chance = PaymentConfig::getPaymentInfo(ProductKey::ONE_MORE_CHANCE);
    OfferArt::addButton(parent, goldLook(), OutOfOfferRules::goldCaption(chance), ProductKey::ONE_MORE_CHANCE,
                        true, -6, -47, [this](loom::Ref* key) { onGoldBuyHandler(key); });
    OfferArt::addButton(parent, moneyLook(), OutOfOfferRules::moneyCaption(chance),
                        ProductKey::ONE_MORE_CHANCE, true, 92, -47,
                        [this](loom::Ref* key) { onPriceBuyHandler(key); });
    OfferArt::addButton(parent, closeLook(), "", "", true, 262, 211, [this](loom::Ref*) { onClose(); });

    OfferArt::addPanel(parent, kPuzzlePanel, kPuzzlePanelInsets, 321, 46, 44, -118);
    // The caption, 180 wide at -15, ends at 75 and the gold label, 110 wide at 140, begins at 85.
    // That leaves 10 points between them inside the panel, which ends at 204.5.
    OfferArt::addKeyText(parent, 180, 55, "popup_txt_007", 24, TEXT_MIDDLE_LEFT, "popup_txt_current_gold",
                         -15, -118);
    addGoldLabel(110, 140, -118);
}

// -------------------------------------------------------------------------------- out of wands

void OutOfPopup::createOutOfWand() {
    loom::Node* parent = contentNode.get();
    const UserInfo* user = UserInfo::getInstance();
    OfferArt::addKeyText(parent, 320, 45, "popup_title_001", 36, TEXT_CENTER, "popup_title_out_of_wand", -5,
                         178);
    OfferArt::addPanel(parent, kCard, kCardInsets, 451, 66, -3, 102);
    OfferArt::addKeyText(parent, 300, 30, "popup_txt_007", 24, TEXT_MIDDLE_LEFT, "popup_msg_askhelp", -64,
                         100);
    // The friend count is read once, while the offer is built, so friends gained later do not
    // enable this button.
    askButton =
        OfferArt::addButton(parent, {"images/common/btn/bg_s3.png", "", 0, 24, 2, 0}, "common_button_now", "",
                            OutOfOfferRules::askEnabled(user->friends.size()), 157, 101,
                            [this](loom::Ref*) { onAskFriendsHandler(); });

    // Two cards side by side: 222 wide at -118 and 112, they span -229 to -7 and 1 to 223, which
    // leaves a gap of 8. One wand is offered on the left, the full set on the right.
    OfferArt::addPanel(parent, kCard, kCardInsets, 222, 206, -118, -42);
    OfferArt::addPanel(parent, kCard, kCardInsets, 222, 206, 112, -42);
    OfferArt::addPicture(parent, kWandPicture, -136, -14, 80, 110);
    OfferArt::addPlainText(parent, 41, 35, "popup_txt_001", 30, TEXT_MIDDLE_LEFT, "X 1", -83, -11);

    const PaymentInfo& oneWand = PaymentConfig::getPaymentInfo(ProductKey::WAND_1);
    OfferArt::addButton(parent, goldLook(), OutOfOfferRules::goldCaption(oneWand), ProductKey::WAND_1, true,
                        -174, -116, [this](loom::Ref* key) { onGoldBuyHandler(key); });
    // The readiness check is passed as a function so that watchEnabled can leave it uncalled for a
    // player who still has wands.
    const bool watchable = OutOfOfferRules::watchEnabled(
        user->brush, [] { return AdsUtil::getInstance()->isReady(AdsUtil::kRewardedVideo); });
    watchButton = OfferArt::addButton(
        parent, {"images/common/btn/bp_s.png", "images/common/icon/icon_play.png", 25, 20, 35, 0},
        "common_button_watch", ProductKey::WAND_1, watchable, -67, -116,
        [this](loom::Ref* key) { onWatchAdHandler(key); });
    if (watchButton) watchButton->setRepeatable(false);

    OfferArt::addPicture(parent, kWandPicture, 88, -14, 80, 110);
    OfferArt::addKeyText(parent, 94, 35, "popup_txt_001", 30, TEXT_MIDDLE_LEFT, "common_txt_full", 156, -11);
    // Like the marbles, the full set can be paid with gold or money, while the single wand on the
    // left costs gold or a video.
    const PaymentInfo& fullSet = PaymentConfig::getPaymentInfo(ProductKey::WAND_FULL_SET);
    OfferArt::addButton(parent, goldLook(), OutOfOfferRules::goldCaption(fullSet), ProductKey::WAND_FULL_SET,
                        true, 61, -116, [this](loom::Ref* key) { onGoldBuyHandler(key); });
    OfferArt::addButton(parent, moneyLook(), OutOfOfferRules::moneyCaption(fullSet),
                        ProductKey::WAND_FULL_SET, true, 160, -116,
                        [this](loom::Ref* key) { onPriceBuyHandler(key); });

    OfferArt::addPanel(parent, kCard, kCardInsets, 452, 46, -3, -176);
    OfferArt::addKeyText(parent, 260, 55, "popup_txt_007", 28, TEXT_MIDDLE_LEFT, "popup_txt_current_gold",
                         -86, -176);
    addGoldLabel(140, 136, -176);
    OfferArt::addButton(parent, closeLook(), "", "", true, 263, 246, [this](loom::Ref*) { onClose(); });
}

void OutOfPopup::applyWandLayout() {
    // Reads the orientation afresh on each call, so the same method serves the first build and
    // later resizes. Turning from portrait to landscape takes the mascot from below the offer at
    // (16, -446) to its left at (-308, -53), and from 267 x 533 to 209 x 413.
    const OutOfOfferRules::WandLayout layout =
        OutOfOfferRules::wandLayout(GameConfig::getInstance()->isLandscape());
    repositionTag(kFrameTag, layout.frame.x, layout.frame.y);
    if (contentNode)
        contentNode->setPosition(static_cast<float>(layout.content.x), static_cast<float>(layout.content.y));
    repositionTag(kMascotTag, layout.mascot.x, layout.mascot.y);
    resizeTag(kMascotTag, layout.mascotWidth, layout.mascotHeight);
}

void OutOfPopup::updateResize() {
    BasePopup::updateResize();
    // Only the wands offer depends on the orientation; the marbles offer keeps the positions it
    // was built with.
    if (popupType == POPUP_OUT_OF_WAND) applyWandLayout();
}

// ------------------------------------------------------------------------------------ answers

void OutOfPopup::onBuyGoldUpdate() {
    // Only the label needs refreshing: the gold buttons compare the price with the balance at the
    // moment of the tap.
    if (goldLabel) goldLabel->setText(StringUtil::getStringToPrice(UserInfo::getInstance()->coin));
}

// The common gate for taps and late answers: the offer has not been answered, is not on its way
// out and is still part of a running scene.
bool OutOfPopup::mayAct() const {
    return !answered && !isClosing() && isRunning();
}

std::function<void()> OutOfPopup::completionForSelf() {
    // The counted reference keeps the popup alive for as long as the store holds the callback, so
    // checking self->mayAct() is valid even after the popup has left the screen.
    loom::RefPtr<OutOfPopup> self(this);
    // The store may answer after the scene that opened the offer has gone: then nobody hears it.
    return [self] {
        if (self->mayAct()) self->onBuyCallbackHandler();
    };
}

void OutOfPopup::onGoldBuyHandler(loom::Ref* userObject) {
    if (!mayAct()) return;
    // The key comes from the tapped button, so one handler serves every gold price in both offers.
    const PaymentInfo& product = PaymentConfig::getPaymentInfo(OfferArt::productKeyOf(userObject));
    // With too little gold the shop opens and the offer stays unanswered below it. Once the
    // balance covers the price, a second tap on the same button takes the Buy case.
    switch (OutOfOfferRules::goldChoice(product, UserInfo::getInstance()->coin)) {
        case OutOfOfferRules::GoldChoice::Buy:
            IapUtil::getInstance()->buyProduct(product.productId, completionForSelf(), PAY_GOLD, OFFER_NONE);
            break;
        case OutOfOfferRules::GoldChoice::OpenGoldShop:
            // An unset factory must not be called, and one that makes nothing leaves null; in both
            // cases no popup is shown.
            if (BasePopup* shop = OfferHooks::goldShop ? OfferHooks::goldShop() : nullptr)
                GameManager::getInstance()->showPopup(shop, false);
            break;
        case OutOfOfferRules::GoldChoice::Nothing:
            break;
    }
}

void OutOfPopup::onPriceBuyHandler(loom::Ref* userObject) {
    if (!mayAct()) return;
    const PaymentInfo& product = PaymentConfig::getPaymentInfo(OfferArt::productKeyOf(userObject));
    if (!OutOfOfferRules::sellsForMoney(product)) return;
    // OFFER_NONE marks the purchase as not belonging to a seasonal offer. The offer stays open
    // until the completion runs, so a purchase that never completes leaves the other choices
    // usable.
    IapUtil::getInstance()->buyProduct(product.productId, completionForSelf(), PAY_STORE, OFFER_NONE);
}

void OutOfPopup::onWatchAdHandler(loom::Ref*) {
    if (!mayAct()) return;
    // The callback may run long after the tap, so it holds a counted reference instead of a plain
    // pointer to the popup.
    loom::RefPtr<OutOfPopup> self(this);
    AdsUtil::getInstance()->showVideo(AdsUtil::kRewardedVideo, [self](bool rewarded) {
        if (!rewarded) return;
        // The wand is earned even when the offer has gone meanwhile; only an open offer answers.
        UserInfo* user = UserInfo::getInstance();
        // The count is read now and not at the tap, so wands gained while the video ran are kept:
        // 0 becomes 1, and 2 would become 3.
        user->setUserBrush(user->brush + 1);
        if (self->mayAct()) self->onBuyCallbackHandler();
    });
}

void OutOfPopup::onAskFriendsHandler() {
    if (!mayAct()) return;
    // Opening the friends popup neither sets the result nor closes the offer, so the player can
    // return and choose something else.
    if (BasePopup* ask = OfferHooks::askFriends ? OfferHooks::askFriends() : nullptr)
        GameManager::getInstance()->showPopup(ask, false);
}

void OutOfPopup::onBuyCallbackHandler() {
    // Two purchases may be under way at once, as a tap does not block the next one. The first to
    // complete answers and the later one stops here.
    if (answered || isClosing()) return;
    answered = true;
    // The result is complete before onClose starts. The close button calls onClose directly, so
    // leaving that way never sets confirmed here.
    result.stage = stage;
    result.step = step;
    result.confirmed = true;
    onClose();
}
