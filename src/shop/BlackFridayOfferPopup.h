#pragma once

#include "shop/SeasonOfferPopup.h"

// The Black Friday double-gold offer: the seasonal offer popup in its Black Friday art. Opened by the map
// (its offer button and its opening sequence) while the server runs the Black Friday offer.
class BlackFridayOfferPopup : public SeasonOfferPopup {
public:
    // Null when the popup cannot be set up.
    static BlackFridayOfferPopup* create();
    const char* typeName() const override { return "BlackFridayOfferPopup"; }

    using SeasonOfferPopup::init;
    bool init() override;
    void onInit() override;
};
