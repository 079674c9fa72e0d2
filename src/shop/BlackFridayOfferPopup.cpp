/*
 * Supplies the Black Friday art to the shared seasonal popup through initWithArt, and calls
 * closeWhenEnded when onInit runs.
 */
#include "shop/BlackFridayOfferPopup.h"

#include <new>

#include "shop/SeasonArt.h"

BlackFridayOfferPopup* BlackFridayOfferPopup::create() {
    auto* popup = new (std::nothrow) BlackFridayOfferPopup();
    return loom::finishCreate(popup, popup && popup->init());
}

bool BlackFridayOfferPopup::init() {
    return initWithArt(SeasonArt::blackFriday());
}

void BlackFridayOfferPopup::onInit() {
    closeWhenEnded();
}
