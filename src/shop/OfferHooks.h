#pragma once

#include <functional>

class BasePopup;

// Where the screens the offers open, but which are built elsewhere, plug in: the gold shop (when a
// gold price is more than the player holds) and the popup that asks friends for wands. Their
// owners register factories here; without one, or when it makes nothing, the offer stays as it is.
class OfferHooks {
public:
    using PopupFactory = std::function<BasePopup*()>;

    // The gold shop, shown above the offer.
    static PopupFactory goldShop;
    // Asking friends for wands, shown above the out-of-wands offer.
    static PopupFactory askFriends;

    static void clear();
};
