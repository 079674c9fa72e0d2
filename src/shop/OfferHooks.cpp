/*
 * Holds the two popup factories, both empty until something registers.
 */
#include "shop/OfferHooks.h"

OfferHooks::PopupFactory OfferHooks::goldShop;
OfferHooks::PopupFactory OfferHooks::askFriends;

void OfferHooks::clear() {
    goldShop = nullptr;
    askFriends = nullptr;
}
