#pragma once

#include <functional>

class BasePopup;

// Where the item purchase popup plugs into the item bar: the shop code registers a factory that
// makes the popup for an item kind. The bar sets its close callback and shows it; without a
// factory, or when it makes nothing, a click on an item without stock does nothing.
class ItemBuyHooks {
public:
    static std::function<BasePopup*(int itemKind)> itemBuyPopup;

    static void clear() { itemBuyPopup = nullptr; }
};
