#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct PaymentInfo;

// What the out-of-marbles and out-of-wands offers decide without a screen: which buttons can be
// used, what a tap on a gold or money price does, and where the out-of-wands art stands in each
// orientation. Used by OutOfPopup; tested alone.
class OutOfOfferRules {
public:
    enum class GoldChoice {
        Buy,           // the player holds the price: the server sells it for gold
        OpenGoldShop,  // not enough gold: the gold shop opens above the offer
        Nothing,       // the product is not sold for gold
    };

    struct Point {
        int x = 0;
        int y = 0;
    };
    struct WandLayout {
        Point frame;
        Point content;
        Point mascot;
        int mascotWidth = 0;
        int mascotHeight = 0;
    };

    // Asking friends needs at least one friend.
    static bool askEnabled(std::size_t friendCount);
    // A video earns a wand only for a player without one; the activity is asked whether a video is
    // ready only then, since asking also makes it load one.
    static bool watchEnabled(int wands, const std::function<bool()>& videoReady);
    static GoldChoice goldChoice(const PaymentInfo& product, int coin);
    // A money price is sold only for a product the store knows.
    static bool sellsForMoney(const PaymentInfo& product);
    static WandLayout wandLayout(bool landscape);
    // A price as the buttons show it: gold as a whole number, dollars with two decimals.
    static std::string goldCaption(const PaymentInfo& product);
    static std::string moneyCaption(const PaymentInfo& product);
};
