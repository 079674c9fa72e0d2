/*
 * Maps item kinds 1 to 5 to fixed image paths; the strings are literals, so callers must not free
 * them, and must allow for null.
 */
#include "reward/RewardArt.h"

const char* RewardArt::itemPicture(int kind) {
    switch (kind) {
        case 1:
            return "images/common/item/item_potion.png";
        case 2:
            return "images/common/item/item_rowbloom.png";
        case 3:
            return "images/common/item/item_columnbloom.png";
        case 4:
            return "images/common/item/item_stone.png";
        case 5:
            return "images/common/item/item_randomviewer.png";
        default:
            return nullptr;
    }
}
