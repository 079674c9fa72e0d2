/*
 * Holds the shared factories, which start out empty; calling an empty std::function throws, so
 * callers must test a hook before using it.
 */
#include "map/MapPanelHooks.h"

std::function<BasePopup*()> MapPanelHooks::goldShop;
std::function<BasePopup*(POPUP_TYPE)> MapPanelHooks::userBuyShop;
std::function<BasePopup*(int)> MapPanelHooks::seasonalOffer;
std::function<loom::Node*()> MapPanelHooks::inboxContent;
std::function<loom::Node*()> MapPanelHooks::rankContent;

void MapPanelHooks::clear() {
    goldShop = nullptr;
    userBuyShop = nullptr;
    seasonalOffer = nullptr;
    inboxContent = nullptr;
    rankContent = nullptr;
}
