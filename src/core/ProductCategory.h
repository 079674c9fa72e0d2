#pragma once

// What a product grants. Shared by the catalogue, the purchase reply and the operators' gifts.
enum ProductCategory {
    PRODUCT_WAND = 1,            // +amount wands
    PRODUCT_WAND_MAX = 2,        // wand maximum +1
    PRODUCT_UNLIMITED_WAND = 3,  // unlimited wands for a while
    PRODUCT_GOLD = 4,
    PRODUCT_ITEM = 5,             // an in-stage item, its kind in itemId
    PRODUCT_PIECE = 6,            // jigsaw pieces
    PRODUCT_ONE_MORE_CHANCE = 8,  // extra paint marbles
    PRODUCT_UNLIMITED_WAND_2 = 9,
    PRODUCT_RELOAD = 99,  // reply only: read the player state again
};
