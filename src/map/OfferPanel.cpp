#include "map/OfferPanel.h"

#include "core/BasePopup.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/MapPanelHooks.h"
#include "map/OfferButtonLook.h"

namespace {
const float kOutlineWidth = 2;
const int kFullOpacityPercent = 100;
}  // namespace

OfferPanel* OfferPanel::create() {
    auto* panel = new (std::nothrow) OfferPanel();
    return loom::finishCreate(panel, panel && panel->init());
}

bool OfferPanel::init() {
    if (!loom::Node::init()) return false;
    onUpdateContent();
    return true;
}

void OfferPanel::clearContent() {
    unschedule(kTimeKey);
    removeAllChildrenWithCleanup(true);
    timeLabel = nullptr;
    offerButton = nullptr;
}

void OfferPanel::onUpdateContent() {
    clearContent();
    const UserInfo* user = UserInfo::getInstance();
    if (!OfferButtonLook::isOfferShown(user->bestStage, user->offerLeftSeconds)) return;

    OfferButtonLook look;
    if (OfferButtonLook::lookFor(user->offerType, look)) {
        loom::Sprite* face = ImageManager::getSprite(look.button);
        offerButton = face ? SpriteButton::create(face, true) : nullptr;
        if (offerButton) {
            offerButton->onClick = [this](loom::Ref*) { onOpenOffer(); };
            offerButton->setPosition(0, look.buttonY);
            addChild(offerButton.get());
        }
        if (loom::Sprite* plate = ImageManager::getSprite(look.timePlate)) {
            plate->setPosition(0, look.timePlateY);
            addChild(plate);
        }
        timeLabel = TextBox::create(kTimeWidth, kTimeHeight, kTimeStyle, kTimeSize, TEXT_CENTER);
        if (timeLabel) {
            if (look.outlined) {
                timeLabel->changeTextColor(loom::Rgba8(255, 255, 255, 255));
                timeLabel->setStroke(loom::Rgb8(0, 0, 0), kOutlineWidth, kFullOpacityPercent);
            }
            timeLabel->setPosition(look.timeLabel);
            addChild(timeLabel.get());
            showTimeLeft();
        }
    }
    // An unknown offer type shows nothing but still follows the offer until it ends.
    schedule([this](float dt) { onUpdateTime(dt); }, kTimeInterval, kTimeKey);
}

void OfferPanel::showTimeLeft() {
    if (timeLabel)
        timeLabel->setText(
            StringUtil::getSecondToTimeString(UserInfo::getInstance()->offerLeftSeconds, true, false));
}

void OfferPanel::onUpdateTime(float) {
    const UserInfo* user = UserInfo::getInstance();
    if (user->offerLeftSeconds > 0 && user->offerType != 0) {
        showTimeLeft();
        return;
    }
    clearContent();
}

void OfferPanel::onOpenOffer() {
    if (PaymentConfig::getOfferPaymentList().empty()) return;
    const int offerType = UserInfo::getInstance()->offerType;
    OfferButtonLook look;
    if (!OfferButtonLook::lookFor(offerType, look) || !MapPanelHooks::seasonalOffer) return;
    if (BasePopup* offer = MapPanelHooks::seasonalOffer(offerType))
        GameManager::getInstance()->showPopup(offer, false);
}
