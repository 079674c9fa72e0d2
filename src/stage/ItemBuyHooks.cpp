/*
 * Defines the one shared slot for the popup factory, empty at start.
 */
#include "stage/ItemBuyHooks.h"

std::function<BasePopup*(int)> ItemBuyHooks::itemBuyPopup;
