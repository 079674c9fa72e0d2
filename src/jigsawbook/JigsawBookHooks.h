#pragma once

#include <functional>

#include "core/PopupType.h"

class BasePopup;

// Where the jigsaw book and its unlock popup reach the two popups other screens own: the shop of
// a kind (the piece shop when pieces run short) and the item unlock notice (the 100-piece gift).
// Whoever builds them plugs them in; until then the book and the unlock popup go on without them.
class JigsawBookHooks {
public:
    // The shop of the kind, autoreleased, or null.
    static std::function<BasePopup*(POPUP_TYPE type)> buyPopup;
    // The unlock notice of the item, autoreleased, or null.
    static std::function<BasePopup*(int item)> itemUnlock;

    static BasePopup* createBuyPopup(POPUP_TYPE type);
    static BasePopup* createItemUnlock(int item);
    static void clear();
};
