#pragma once

#include <functional>

#include "core/PopupType.h"

namespace loom {
class Node;
}
class BasePopup;

// Where the screens the map's panels open plug in: the shops behind the counters, the seasonal
// offer behind the offer button and the drawer's messages and rankings pages. Their owners fill
// these in GameScreens::install(); without a factory, or when it makes nothing, the panel simply
// opens nothing.
class MapPanelHooks {
public:
    // The gold shop.
    static std::function<BasePopup*()> goldShop;
    // The wand shop (POPUP_BUY_WAND) or the piece shop (POPUP_BUY_PUZZLE).
    static std::function<BasePopup*(POPUP_TYPE type)> userBuyShop;
    // The popup of a running seasonal offer, by offer type (1, 2 or 4).
    static std::function<BasePopup*(int offerType)> seasonalOffer;
    // The drawer's messages and rankings pages.
    static std::function<loom::Node*()> inboxContent;
    static std::function<loom::Node*()> rankContent;

    static void clear();
};
