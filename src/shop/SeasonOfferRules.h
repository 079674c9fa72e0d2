#pragma once

#include <string>

// What the seasonal offer popups decide without a screen: the gold picture for an amount, the
// countdown text, and whether a pack may still be sold. Used by SeasonOfferPopup and SeasonOffer.
class SeasonOfferRules {
public:
    // The countdown refreshes this often, in seconds.
    static constexpr float kTimeStep = 0.5f;

    // The gold pile that shows an amount: bigger amounts, bigger piles.
    static std::string goldPicture(int amount);
    // MM:SS under an hour, else HH:MM:SS.
    static std::string timeText(int secondsLeft);
    // The offer ran out: the popup closes.
    static bool hasEnded(int secondsLeft);
    // A pack is sold only while the offer still runs: the countdown closes the popup only on its
    // next step, and a tap may come first.
    static bool maySell(const std::string& productKey);
};
