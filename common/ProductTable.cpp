/*
 * Holds the shop's catalogue as one constant table and looks a product up by its store code. Both
 * functions work on the same rows, which are built on the first call and kept until the program
 * ends, so a reference or pointer handed out stays valid and callers need not copy or free it.
 */
#include "common/ProductTable.h"

// The values follow the field order of ProductRow, so a field added in the middle shifts the rest
// of each row. An amount leaves out the bonus: 5aaa21fc3c82d carries 100 and a bonus of 100, 200
// gold in all. The list price of the larger piece packs is the ten-piece price scaled up: 50
// pieces are 5 x 9 = 45, sold for 39. One row can have several prices, as 59c8dbd64f9e5 does with
// 250 pieces or 0.99.
const std::vector<ProductRow>& ProductTable::rows() {
    // clang-format off
    static const std::vector<ProductRow> kRows = {
    {"59c8b4ce946bd", "1 Wand",                1, 0, 1,    19,  0,    0.00f,  0,   0},
    {"59c8b54337c35", "Full set of Wands",     1, 0, 10,   79,  0,    0.99f,  0,   0},
    {"59c8b9f9586cb", "Wand Max +1",           2, 0, 1,    0,   0,    7.99f,  0,   0},
    {"59c8dbd64f9e5", "100 Gold",              4, 0, 100,  0,   250,  0.99f,  0,   0},
    {"59c8dc0f90798", "310 Gold",              4, 0, 310,  0,   750,  2.99f,  0,   0},
    {"59c8dc38e1fb4", "620 Gold",              4, 0, 620,  0,   1500, 5.99f,  0,   0},
    {"59c8dc58af17b", "1,130 Gold",            4, 0, 1130, 0,   0,    9.99f,  0,   0},
    {"59c8dc857464f", "2,400 Gold",            4, 0, 2400, 0,   0,    19.99f, 0,   0},
    {"59c8dcc0819fe", "6,100 Gold",            4, 0, 6100, 0,   0,    49.99f, 0,   0},
    {"5aaa21fc3c82d", "100 Gold + 100 Gold",   4, 0, 100,  0,   0,    0.99f,  0,   100},
    {"5aaa25fa0001f", "310 Gold + 310 Gold",   4, 0, 310,  0,   0,    2.99f,  0,   310},
    {"5aaa28347161d", "620 Gold + 620 Gold",   4, 0, 620,  0,   0,    5.99f,  0,   620},
    {"5aaa290622b3b", "1,130 Gold+1,130 Gold", 4, 0, 1130, 0,   0,    9.99f,  0,   1130},
    {"5aaa29f84a255", "2,400 Gold+2,400 Gold", 4, 0, 2400, 0,   0,    19.99f, 0,   2400},
    {"5aaa2aa7cac7f", "6,100 Gold+6,100 Gold", 4, 0, 6100, 0,   0,    49.99f, 0,   6100},
    {"59c8dd77abd70", "1 Potion",              5, 1, 1,    29,  0,    0.00f,  0,   0},
    {"59c8deb2f3873", "3 Potions",             5, 1, 3,    79,  0,    0.00f,  0,   0},
    {"59c8dee7a7789", "1 Row Broom",           5, 2, 1,    49,  0,    0.00f,  0,   0},
    {"59c8df2951452", "3 Row Brooms",          5, 2, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e0a153009", "1 Column Broom",        5, 3, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e0d11a668", "3 Column Brooms",       5, 3, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e0f2e34be", "1 Stone",               5, 4, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e1139307a", "3 Stones",              5, 4, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e136e8c91", "1 Random Viewer",       5, 5, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e1587171d", "3 Random Viewers",      5, 5, 3,    129, 0,    0.00f,  0,   0},
    {"59c8bc01e4b0c", "10 Pieces",             6, 0, 10,   9,   0,    0.00f,  0,   0},
    {"59c8bd498a90a", "50 Pieces",             6, 0, 50,   39,  0,    0.00f,  45,  0},
    {"59c8bfc021751", "100 Pieces",            6, 0, 100,  69,  0,    0.00f,  90,  0},
    {"59c8c12fa05d9", "200 Pieces",            6, 0, 200,  129, 0,    0.00f,  180, 0},
    {"59c8e175c364c", "One More Chance",       8, 0, 1,    89,  0,    0.99f,  0,   0},
    };
    // clang-format on
    return kRows;
}

// Compares the whole code exactly, row by row in table order, so an empty or unknown code runs
// through to null.
const ProductRow* ProductTable::find(const std::string& productId) {
    for (const ProductRow& row : rows())
        if (productId == row.productId) return &row;
    return nullptr;
}
