#pragma once

#include <string>

// Which picture a shop card shows for its product: the gold heap by amount, the hot/top/best tag
// of three gold packs, the piece heap by amount and the item by kind. Pure choices, shared by the
// gold shop, the wand and piece shop and the item purchase popup; "" means no picture.
class ShopPictures {
public:
    static std::string goldPicture(int amount);
    static std::string goldTag(const std::string& productKey);
    static std::string piecePicture(int amount);
    static std::string itemPicture(int itemId);
};
