#pragma once

#include <string>
#include <vector>

// One product of the fixed catalogue of the 30 things the game sells.
struct ProductRow {
    const char* productId;  // the store code
    const char* name;
    int category;  // a product category: 1 wands, 2 wand maximum +1, 4 gold, 5 item, 6 pieces, 8 one more chance
    int itemId;    // the item kind of an item product, else 0
    int amount;
    int goldPrice;   // 0: not sold for gold
    int piecePrice;  // 0: not sold for jigsaw pieces
    float priceUsd;  // 0: not sold through the store
    int listGoldPrice;
    int bonusAmount;  // gold added by a seasonal offer's pack
};

// The catalogue as the game shows it and the game server sells it.
class ProductTable {
public:
    static const std::vector<ProductRow>& rows();
    // Null for a code outside the catalogue.
    static const ProductRow* find(const std::string& productId);
};
