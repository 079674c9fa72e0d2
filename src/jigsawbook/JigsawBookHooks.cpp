/*
 * Holds two replaceable factory functions and forwards create calls to them, giving null instead
 * of calling an empty std::function, which would throw.
 */
#include "jigsawbook/JigsawBookHooks.h"

std::function<BasePopup*(POPUP_TYPE)> JigsawBookHooks::buyPopup;
std::function<BasePopup*(int)> JigsawBookHooks::itemUnlock;

BasePopup* JigsawBookHooks::createBuyPopup(POPUP_TYPE type) {
    return buyPopup ? buyPopup(type) : nullptr;
}

BasePopup* JigsawBookHooks::createItemUnlock(int item) {
    return itemUnlock ? itemUnlock(item) : nullptr;
}

void JigsawBookHooks::clear() {
    buyPopup = nullptr;
    itemUnlock = nullptr;
}
