#pragma once

#include "shop/SeasonOfferPopup.h"

// The Christmas double-gold offer: the seasonal offer popup in its Christmas art. Opened by the map
// (its offer button and its opening sequence) while the server runs the Christmas offer.
class ChristmasOfferPopup : public SeasonOfferPopup {
public:
    // Null when the popup cannot be set up.
    static ChristmasOfferPopup* create();
    const char* typeName() const override { return "ChristmasOfferPopup"; }

    using SeasonOfferPopup::init;
    bool init() override;
    void onInit() override;
};
