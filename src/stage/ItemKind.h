#pragma once

// The five in-stage items by id, as the item bar, the board, the server and the local store number
// them.
enum ItemKind {
    ITEM_NONE = 0,
    ITEM_POTION = 1,
    ITEM_ROW_BROOM = 2,
    ITEM_COLUMN_BROOM = 3,
    ITEM_STONE = 4,
    ITEM_RANDOM_VIEW = 5,
};

constexpr bool isStageItem(int kind) {
    return kind >= ITEM_POTION && kind <= ITEM_RANDOM_VIEW;
}
