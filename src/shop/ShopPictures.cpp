/*
 * Maps a gold or piece amount, a catalogue key or an item kind to an image path by plain
 * comparison, keeping no state and opening no file. The amount limits are tested in ascending
 * order and the first match wins, so a line moved up would hide smaller heaps.
 */
#include "shop/ShopPictures.h"

#include "core/ProductKey.h"
#include "stage/ItemKind.h"

// The limits are exclusive: 199 gives icon_gold1 and 200 already icon_gold2. There is no empty
// answer here, since 4000 and above all share icon_gold6.
std::string ShopPictures::goldPicture(int amount) {
    if (amount < 200) return "images/common/icon/icon_gold1.png";
    if (amount < 500) return "images/common/icon/icon_gold2.png";
    if (amount < 1000) return "images/common/icon/icon_gold3.png";
    if (amount < 2000) return "images/common/icon/icon_gold4.png";
    if (amount < 4000) return "images/common/icon/icon_gold5.png";
    return "images/common/icon/icon_gold6.png";
}

std::string ShopPictures::goldTag(const std::string& productKey) {
    if (productKey == ProductKey::GOLD_620) return "images/popup/shop/icon_hot.png";
    if (productKey == ProductKey::GOLD_1130) return "images/popup/shop/icon_top.png";
    if (productKey == ProductKey::GOLD_6100) return "images/popup/shop/icon_best.png";
    return "";
}

// The limits are inclusive, unlike those of goldPicture: 20 still gives icon_puzzle1, 21 gives
// icon_puzzle2.
std::string ShopPictures::piecePicture(int amount) {
    if (amount <= 20) return "images/common/icon/icon_puzzle1.png";
    if (amount <= 80) return "images/common/icon/icon_puzzle2.png";
    if (amount <= 150) return "images/common/icon/icon_puzzle3.png";
    if (amount <= 400) return "images/common/icon/icon_puzzle4.png";
    // The heaps stop at 400 pieces; a bigger pack shows its title alone.
    return "";
}

std::string ShopPictures::itemPicture(int itemId) {
    switch (itemId) {
        case ITEM_POTION:
            return "images/common/item/item_potion.png";
        case ITEM_ROW_BROOM:
            return "images/common/item/item_rowbloom.png";
        case ITEM_COLUMN_BROOM:
            return "images/common/item/item_columnbloom.png";
        case ITEM_STONE:
            return "images/common/item/item_stone.png";
        case ITEM_RANDOM_VIEW:
            return "images/common/item/item_randomviewer.png";
        default:
            return "";
    }
}
