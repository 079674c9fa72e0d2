#pragma once

#include <string>

// One product of the catalogue: what it grants and what it costs in gold, jigsaw pieces or money.
// The catalogue keeps one per product key; the shops and the purchase flow read copies or the
// catalogue's own entry.
struct PaymentInfo {
    std::string productId;   // the 13-character store code, also what the store is asked to sell
    std::string name;        // English title
    std::string productKey;  // "k_" + productId; rewritten by every lookup
    int category = 0;        // ProductCategory
    int itemId = 0;          // ItemKind of an item product, else 0
    int amount = 0;
    int listGoldPrice = 0;   // undiscounted gold price, only the larger piece packs
    int goldPrice = 0;       // 0: not sold for gold
    int piecePrice = 0;      // 0: not sold for pieces
    float priceUsd = 0;      // reference price shown; the store charges its own. 0: not sold for money
    int discountTag = 0;     // worked out at lookup from the two gold prices
    int bonusAmount = 0;     // extra gold of a double-gold offer pack
    std::string storePrice;  // the store's localised price text, once the store sent it
};
