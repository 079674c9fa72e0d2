#pragma once

#include "shop/SeasonOfferPopup.h"

// The Easter double-gold offer: the seasonal offer popup in its Easter art. Opened by the map
// (its offer button and its opening sequence) while the server runs the Easter offer.
class EasterOfferPopup : public SeasonOfferPopup {
public:
    // Null when the popup cannot be set up.
    static EasterOfferPopup* create();
    const char* typeName() const override { return "EasterOfferPopup"; }

    using SeasonOfferPopup::init;
    bool init() override;
    void onInit() override;
};
