/*
 * Checks the lookups that choose shop pictures: gold heaps and piece heaps by amount, tags by
 * product key and item pictures by kind. Each test walks a table of inputs with the expected asset
 * path, where an empty string means that nothing is shown. The lookups are called directly, so no
 * scene or fixture is needed.
 */
#include <gtest/gtest.h>

#include "core/ProductKey.h"
#include "shop/ShopPictures.h"

namespace {

// Each heap starts at its lower bound: 199 still gives the first picture and 200 the second. The
// further steps are at 500, 1000, 2000 and 4000, and the last heap has no upper bound in the
// table.
TEST(ShopPictures, GoldHeapGrowsWithTheAmount) {
    const struct {
        int amount;
        const char* picture;
    } cases[] = {
        {100, "images/common/icon/icon_gold1.png"},  {199, "images/common/icon/icon_gold1.png"},
        {200, "images/common/icon/icon_gold2.png"},  {310, "images/common/icon/icon_gold2.png"},
        {499, "images/common/icon/icon_gold2.png"},  {500, "images/common/icon/icon_gold3.png"},
        {620, "images/common/icon/icon_gold3.png"},  {999, "images/common/icon/icon_gold3.png"},
        {1000, "images/common/icon/icon_gold4.png"}, {1130, "images/common/icon/icon_gold4.png"},
        {1999, "images/common/icon/icon_gold4.png"}, {2000, "images/common/icon/icon_gold5.png"},
        {2400, "images/common/icon/icon_gold5.png"}, {3999, "images/common/icon/icon_gold5.png"},
        {4000, "images/common/icon/icon_gold6.png"}, {6100, "images/common/icon/icon_gold6.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopPictures::goldPicture(c.amount), c.picture) << c.amount;
}

// The tag goes by the product key and not by the amount: GOLD_620 has one while OFFER_GOLD_620 has
// none. An unknown key gives an empty path.
TEST(ShopPictures, OnlyThreeGoldPacksCarryATag) {
    const struct {
        const char* key;
        const char* tag;
    } cases[] = {
        {ProductKey::GOLD_100, ""},
        {ProductKey::GOLD_310, ""},
        {ProductKey::GOLD_620, "images/popup/shop/icon_hot.png"},
        {ProductKey::GOLD_1130, "images/popup/shop/icon_top.png"},
        {ProductKey::GOLD_2400, ""},
        {ProductKey::GOLD_6100, "images/popup/shop/icon_best.png"},
        {ProductKey::OFFER_GOLD_620, ""},
        {"k_unknown", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopPictures::goldTag(c.key), c.tag) << c.key;
}

// Here the bounds are upper ones and belong to the smaller heap, unlike those for gold: 20 gives
// the first picture and 21 the second, with further steps after 80 and 150. From 401 on there is
// no picture.
TEST(ShopPictures, PieceHeapStopsAbove400) {
    const struct {
        int amount;
        const char* picture;
    } cases[] = {
        {10, "images/common/icon/icon_puzzle1.png"},  {20, "images/common/icon/icon_puzzle1.png"},
        {21, "images/common/icon/icon_puzzle2.png"},  {50, "images/common/icon/icon_puzzle2.png"},
        {80, "images/common/icon/icon_puzzle2.png"},  {81, "images/common/icon/icon_puzzle3.png"},
        {100, "images/common/icon/icon_puzzle3.png"}, {150, "images/common/icon/icon_puzzle3.png"},
        {151, "images/common/icon/icon_puzzle4.png"}, {200, "images/common/icon/icon_puzzle4.png"},
        {400, "images/common/icon/icon_puzzle4.png"}, {401, ""},
        {1000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopPictures::piecePicture(c.amount), c.picture) << c.amount;
}

// Kinds 1 to 5 have a picture; the values on either side, a negative one included, give an empty
// path.
TEST(ShopPictures, ItemPictureByKind) {
    const struct {
        int itemId;
        const char* picture;
    } cases[] = {
        {0, ""},
        {1, "images/common/item/item_potion.png"},
        {2, "images/common/item/item_rowbloom.png"},
        {3, "images/common/item/item_columnbloom.png"},
        {4, "images/common/item/item_stone.png"},
        {5, "images/common/item/item_randomviewer.png"},
        {6, ""},
        {10, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopPictures::itemPicture(c.itemId), c.picture) << c.itemId;
}

}  // namespace
