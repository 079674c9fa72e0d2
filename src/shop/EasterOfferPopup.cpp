/*
 * Supplies the Easter art to the shared seasonal popup through initWithArt, and calls
 * closeWhenEnded when onInit runs.
 */
#include "shop/EasterOfferPopup.h"

#include <new>

#include "shop/SeasonArt.h"

EasterOfferPopup* EasterOfferPopup::create() {
    auto* popup = new (std::nothrow) EasterOfferPopup();
    return loom::finishCreate(popup, popup && popup->init());
}

bool EasterOfferPopup::init() {
    return initWithArt(SeasonArt::easter());
}

void EasterOfferPopup::onInit() {
    closeWhenEnded();
}
