#pragma once

#include <string>

#include "engine/core/Types.h"

// How the map's offer button looks for each seasonal offer: the button picture, the plate under
// its countdown and where the countdown sits; and whether the player sees a button at all. Pure,
// read by OfferPanel.
class OfferButtonLook {
public:
    static constexpr int kBlackFriday = 1;
    static constexpr int kChristmas = 2;
    static constexpr int kEaster = 4;
    // Seasonal offers are shown from this best stage on.
    static constexpr int kFirstOfferStage = 10;

    std::string button;
    float buttonY = 0;
    std::string timePlate;
    float timePlateY = 0;
    loom::Vec2 timeLabel;
    // White text with a black outline.
    bool outlined = false;

    // The look of an offer type; false for a type without a button.
    static bool lookFor(int offerType, OfferButtonLook& look);
    // The panel shows an offer (and counts it down) at all.
    static bool isOfferShown(int bestStage, int offerLeftSeconds);
};
