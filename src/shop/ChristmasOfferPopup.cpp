/*
 * Supplies the Christmas art to the shared seasonal popup through initWithArt, and calls
 * closeWhenEnded when onInit runs.
 */
#include "shop/ChristmasOfferPopup.h"

#include <new>

#include "shop/SeasonArt.h"

ChristmasOfferPopup* ChristmasOfferPopup::create() {
    auto* popup = new (std::nothrow) ChristmasOfferPopup();
    return loom::finishCreate(popup, popup && popup->init());
}

bool ChristmasOfferPopup::init() {
    return initWithArt(SeasonArt::christmas());
}

void ChristmasOfferPopup::onInit() {
    closeWhenEnded();
}
