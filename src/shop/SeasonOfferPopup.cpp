/*
 * Builds the seasonal offer popup from an art set and the first pack of the offer list, then runs
 * a repeating countdown step that refreshes the time or closes the popup. The seconds left are
 * read from UserInfo at each step and are not counted here. A tap on the buy button checks the
 * offer again before going to the store, and the store's completion closes the popup if it is
 * still running.
 */
#include "shop/SeasonOfferPopup.h"

#include <vector>

#include "core/IapUtil.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/OfferArt.h"
#include "shop/SeasonArt.h"
#include "shop/SeasonOfferRules.h"

namespace {

const char* const kTimeKey = "season_offer_time";
const float kGoldPileScale = 1.1f;
const int kOutlineWidth = 2;

}  // namespace

SeasonOfferPopup::~SeasonOfferPopup() {
    // The close and buy callbacks hold a bare this, so a button kept alive elsewhere must not call
    // them once the popup is gone.
    OfferArt::silenceButtons(getContent());
}

bool SeasonOfferPopup::initWithArt(const SeasonArt& art) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    // A local copy, so the pack passed to addArt stays valid for the whole build.
    const std::vector<PaymentInfo> offer = PaymentConfig::getOfferPaymentList();
    // No countdown is scheduled on this path, so onUpdateTime cannot close the empty popup; that
    // is left to closeWhenEnded.
    if (offer.empty()) return true;
    addArt(art, offer.front());
    schedule([this](float dt) { onUpdateTime(dt); }, SeasonOfferRules::kTimeStep, kTimeKey);
    return true;
}

void SeasonOfferPopup::addArt(const SeasonArt& art, const PaymentInfo& pack) {
    loom::Node* parent = getContent();
    OfferArt::addPicture(parent, art.background, art.backgroundAt.x, art.backgroundAt.y);
    OfferArt::addButton(parent, {"images/common/btn/btn_x.png", "", 0, 24, 2, 0}, "", "", true, art.closeAt.x,
                        art.closeAt.y, [this](loom::Ref*) { onClose(); });
    OfferArt::addPicture(parent, art.mascot, art.mascotAt.x, art.mascotAt.y);
    addTimeLabel(art);
    addContent(getItem(pack.amount), art.amountAt.x, art.amountAt.y, 0);
    addContent(getItem(pack.bonusAmount), art.bonusAt.x, art.bonusAt.y, 0);
    // Every set shows the Easter plus.
    OfferArt::addPicture(parent, "images/season/easter/icon_plus.png", art.plusAt.x, art.plusAt.y);
    addBuyButton(art, pack);
}

void SeasonOfferPopup::addTimeLabel(const SeasonArt& art) {
    timeLabel = OfferArt::addPlainText(getContent(), 144, 40, "popup_txt_020", 28, TEXT_CENTER,
                                       SeasonOfferRules::timeText(UserInfo::getInstance()->offerLeftSeconds),
                                       art.timeAt.x, art.timeAt.y);
    // The label can be null when it could not be made, and showTimeLeft tests for that too.
    if (!timeLabel || !art.outlinedTime) return;
    timeLabel->changeTextColor(loom::Rgba8(255, 255, 255, 255));
    timeLabel->setStroke(loom::Rgb8(0, 0, 0), kOutlineWidth, 100);
}

void SeasonOfferPopup::addBuyButton(const SeasonArt& art, const PaymentInfo& pack) {
    OfferArt::addButton(getContent(),
                        {"images/common/btn/red_b2.png", "images/common/icon/icon_dollar.png", 35, 28, 30, 2},
                        StringUtil::getFtoS(pack.priceUsd), pack.productKey, true, art.buyAt.x, art.buyAt.y,
                        [this](loom::Ref* key) { onBuyHandler(key); });
}

loom::Node* SeasonOfferPopup::getItem(int amount) {
    loom::Node* figure = loom::Node::create();
    if (!figure) return nullptr;
    // A missing picture leaves the amount alone on the node. The pile is added before the text so
    // that the number stands over it.
    if (loom::Sprite* pile = ImageManager::getSprite(SeasonOfferRules::goldPicture(amount))) {
        pile->setScale(kGoldPileScale);
        figure->addChild(pile);
    }
    if (TextBox* text = TextBox::create(100, 35, "popup_txt_002", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        text->setText(StringUtil::getItoS(amount));
        figure->addChild(text);
    }
    return figure;
}

void SeasonOfferPopup::onUpdateTime(float) {
    if (SeasonOfferRules::hasEnded(UserInfo::getInstance()->offerLeftSeconds)) {
        // Stopped before closing, so no later step asks for a second close.
        unschedule(kTimeKey);
        onClose();
        return;
    }
    showTimeLeft();
}

void SeasonOfferPopup::showTimeLeft() {
    if (timeLabel) timeLabel->setText(SeasonOfferRules::timeText(UserInfo::getInstance()->offerLeftSeconds));
}

void SeasonOfferPopup::onBuyHandler(loom::Ref* userObject) {
    // Ignores taps while the popup is closing or off the running scene, so a quick second tap
    // cannot start another purchase then.
    if (isClosing() || !isRunning()) return;
    const std::string key = OfferArt::productKeyOf(userObject);
    // An empty key fails this check as well, so a button without a product key closes the popup
    // just as an ended offer does.
    if (!SeasonOfferRules::maySell(key)) {
        // The offer ended between two countdown steps: nothing is sold and the popup goes.
        onClose();
        return;
    }
    const PaymentInfo& pack = PaymentConfig::getPaymentInfo(key);
    // Without a store product id there is nothing to ask the store for; the popup stays open.
    if (pack.productId.empty()) return;
    // The store may answer after the popup has closed. This reference keeps the object alive for
    // the callback, and the isRunning test there skips a popup that has already left the screen.
    loom::RefPtr<SeasonOfferPopup> self(this);
    IapUtil::getInstance()->buyProduct(
        pack.productId,
        [self] {
            if (self->isRunning()) self->onBuyCallbackHandler();
        },
        PAY_STORE, UserInfo::getInstance()->offerType);
}

void SeasonOfferPopup::onBuyCallbackHandler() {
    onClose();
}

void SeasonOfferPopup::closeWhenEnded() {
    // Looks at the offer list, while the countdown looks at the seconds left; either one can end
    // the popup.
    if (PaymentConfig::getOfferPaymentList().empty()) onClose();
}
