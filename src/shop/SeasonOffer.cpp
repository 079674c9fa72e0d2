/*
 * Turns an offer kind into its popup: open asks create, which passes the player's current kind to
 * createFor. A null from there travels back up and makes open return false with nothing shown.
 */
#include "shop/SeasonOffer.h"

#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/UserInfo.h"
#include "shop/BlackFridayOfferPopup.h"
#include "shop/ChristmasOfferPopup.h"
#include "shop/EasterOfferPopup.h"
#include "shop/OfferType.h"

BasePopup* SeasonOffer::create() {
    return createFor(UserInfo::getInstance()->offerType);
}

BasePopup* SeasonOffer::createFor(int offerType) {
    // Checked before the kind, so even a known kind gives null while the list is empty.
    if (PaymentConfig::getOfferPaymentList().empty()) return nullptr;
    switch (offerType) {
        case OFFER_BLACK_FRIDAY:
            return BlackFridayOfferPopup::create();
        case OFFER_CHRISTMAS:
            return ChristmasOfferPopup::create();
        case OFFER_EASTER:
            return EasterOfferPopup::create();
        default:
            return nullptr;
    }
}

bool SeasonOffer::open() {
    BasePopup* popup = create();
    if (!popup) return false;
    GameManager::getInstance()->showPopup(popup, false);
    return true;
}
