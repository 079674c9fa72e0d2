/*
 * Checks the product catalogue in the static PaymentConfig::m_PaymentList and the product lists
 * built from it for a player. The catalogue and the UserInfo singleton outlive a single test, so
 * the fixture rebuilds both before each one. The tests write purchase counts and offer fields
 * straight into the user, ask for a list and compare the product keys that come back, order
 * included. Lookups return references into the catalogue and can add entries to it, and several
 * tests pin down that behaviour.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/PaymentConfig.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"
#include "support/TestEnvironment.h"

namespace {

class PaymentConfigTest : public ::testing::Test {
protected:
    // The catalogue is cleared before it is filled because looking up an unknown key adds an
    // entry, and initPayment overwrites products in place. Without the clear, strays left by an
    // earlier test would break the count of 30.
    void SetUp() override {
        UserInfo::destroyInstance();
        PaymentConfig::m_PaymentList.clear();
        PaymentConfig::initPayment();
        // Fetched only after the old instance is destroyed; a pointer taken earlier would dangle.
        user = UserInfo::getInstance();
    }
    void TearDown() override { UserInfo::destroyInstance(); }

    // Reduces a list to its keys in their original order, so one comparison covers both which
    // products are listed and how they are sorted.
    static std::vector<std::string> keysOf(const std::vector<PaymentInfo>& list) {
        std::vector<std::string> keys;
        for (const PaymentInfo& info : list) keys.push_back(info.productKey);
        return keys;
    }

    // A fixture member, so it is built before SetUp runs and destroyed after TearDown, which means
    // UserInfo is torn down while the environment still exists.
    TestEnvironment env;
    // Borrowed from the singleton; TearDown destroys it through destroyInstance, so it must not be
    // deleted here.
    UserInfo* user = nullptr;
};

// Indexed by pack number 1 to 6, smallest pack first; slot 0 is a filler that lets the numbers in
// the tables below serve as indexes. UserInfo::buyCoin counts from zero instead, so buyCoin[0]
// belongs to pack 1.
const std::string kGoldPack[7] = {"",
                                  ProductKey::GOLD_100,
                                  ProductKey::GOLD_310,
                                  ProductKey::GOLD_620,
                                  ProductKey::GOLD_1130,
                                  ProductKey::GOLD_2400,
                                  ProductKey::GOLD_6100};
// Uses the same numbering as kGoldPack, so the same index in both arrays names a plain pack and
// its doubled offer. Keep the two in step when a pack is added.
const std::string kOfferPack[7] = {"",
                                   ProductKey::OFFER_GOLD_100,
                                   ProductKey::OFFER_GOLD_310,
                                   ProductKey::OFFER_GOLD_620,
                                   ProductKey::OFFER_GOLD_1130,
                                   ProductKey::OFFER_GOLD_2400,
                                   ProductKey::OFFER_GOLD_6100};

// Turns pack numbers into keys, for example {1, 2, 4} into GOLD_100, GOLD_310 and GOLD_1130. There
// is no range check, so the numbers must stay within 1 to 6.
std::vector<std::string> goldPacks(std::initializer_list<int> numbers) {
    std::vector<std::string> keys;
    for (int number : numbers) keys.push_back(kGoldPack[number]);
    return keys;
}

TEST_F(PaymentConfigTest, EveryProductIsFiledUnderItsStoreCode) {
    // An exact count, so adding or removing a product means changing this number and also the 31
    // in the unknown-key test.
    ASSERT_EQ(PaymentConfig::m_PaymentList.size(), 30u);
    for (const auto& [key, info] : PaymentConfig::m_PaymentList) {
        SCOPED_TRACE(key);
        EXPECT_EQ(info.productId.size(), 13u);
        // The map key is the product id with "k_" in front, and the entry repeats that key in
        // productKey so a copied PaymentInfo still knows where it came from.
        EXPECT_EQ(key, "k_" + info.productId);
        EXPECT_EQ(info.productKey, key);
        EXPECT_TRUE(info.storePrice.empty());
        // The loop reads the map directly instead of going through getPaymentInfo, so the tag is
        // still 0 even for products with a list price; it is worked out at lookup.
        EXPECT_EQ(info.discountTag, 0);
        EXPECT_GT(info.amount, 0);
        // Everything is sold one way or another.
        EXPECT_TRUE(info.goldPrice > 0 || info.piecePrice > 0 || info.priceUsd > 0);
    }
}

TEST_F(PaymentConfigTest, ProductsCarryTheirGrantsAndPrices) {
    // The fields follow the order of the columns below. A price of 0 means the product is not sold
    // for that currency, and one product can have several: GOLD_100 costs 250 pieces or 0.99
    // dollars.
    struct Case {
        const char* key;
        const char* name;
        int category, itemId, amount, goldPrice, piecePrice;
        float priceUsd;
        int listGoldPrice, bonusAmount;
    };
    // For offer packs, amount stays at the plain pack's gold and the extra goes into bonusAmount:
    // OFFER_GOLD_100 has 100 and 100, not 200. PIECE_200 is the row with a list price, 180 gold
    // against a selling price of 129.
    const Case cases[] = {
        {ProductKey::WAND_1, "1 Wand", PRODUCT_WAND, 0, 1, 19, 0, 0, 0, 0},
        {ProductKey::WAND_FULL_SET, "Full set of Wands", PRODUCT_WAND, 0, 10, 79, 0, 0.99f, 0, 0},
        {ProductKey::WAND_MAX_PLUS_1, "Wand Max +1", PRODUCT_WAND_MAX, 0, 1, 0, 0, 7.99f, 0, 0},
        {ProductKey::GOLD_100, "100 Gold", PRODUCT_GOLD, 0, 100, 0, 250, 0.99f, 0, 0},
        {ProductKey::GOLD_620, "620 Gold", PRODUCT_GOLD, 0, 620, 0, 1500, 5.99f, 0, 0},
        {ProductKey::GOLD_6100, "6,100 Gold", PRODUCT_GOLD, 0, 6100, 0, 0, 49.99f, 0, 0},
        {ProductKey::OFFER_GOLD_100, "100 Gold + 100 Gold", PRODUCT_GOLD, 0, 100, 0, 0, 0.99f, 0, 100},
        {ProductKey::OFFER_GOLD_1130, "1,130 Gold+1,130 Gold", PRODUCT_GOLD, 0, 1130, 0, 0, 9.99f, 0, 1130},
        {ProductKey::POTION_3, "3 Potions", PRODUCT_ITEM, 1, 3, 79, 0, 0, 0, 0},
        {ProductKey::RANDOM_VIEW_1, "1 Random Viewer", PRODUCT_ITEM, 5, 1, 49, 0, 0, 0, 0},
        {ProductKey::STONE_3, "3 Stones", PRODUCT_ITEM, 4, 3, 129, 0, 0, 0, 0},
        {ProductKey::PIECE_10, "10 Pieces", PRODUCT_PIECE, 0, 10, 9, 0, 0, 0, 0},
        {ProductKey::PIECE_200, "200 Pieces", PRODUCT_PIECE, 0, 200, 129, 0, 0, 180, 0},
        {ProductKey::ONE_MORE_CHANCE, "One More Chance", PRODUCT_ONE_MORE_CHANCE, 0, 1, 89, 0, 0.99f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PaymentInfo& info = PaymentConfig::getPaymentInfo(c.key);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.category, c.category);
        EXPECT_EQ(info.itemId, c.itemId);
        EXPECT_EQ(info.amount, c.amount);
        EXPECT_EQ(info.goldPrice, c.goldPrice);
        EXPECT_EQ(info.piecePrice, c.piecePrice);
        EXPECT_FLOAT_EQ(info.priceUsd, c.priceUsd);
        EXPECT_EQ(info.listGoldPrice, c.listGoldPrice);
        EXPECT_EQ(info.bonusAmount, c.bonusAmount);
    }
}

// The rows for PIECE_10, WAND_1 and GOLD_100 have no list price in the table above and so get tag
// 0. The other piece packs get a tag that grows with the size of the pack.
TEST_F(PaymentConfigTest, DiscountTagsComeFromTheListPriceAtLookup) {
    const std::pair<const char*, int> cases[] = {
        {ProductKey::PIECE_10, 0},  {ProductKey::PIECE_50, 2}, {ProductKey::PIECE_100, 4},
        {ProductKey::PIECE_200, 6}, {ProductKey::WAND_1, 0},   {ProductKey::GOLD_100, 0},
    };
    for (const auto& [key, tag] : cases)
        EXPECT_EQ(PaymentConfig::getPaymentInfo(key).discountTag, tag) << key;
}

// A miss is not an error: getPaymentInfo creates an entry, writes the key into productKey and
// leaves the other fields empty or zero. Callers have to recognise such a product by its empty
// productId or name.
TEST_F(PaymentConfigTest, AnUnknownKeyGetsAnEmptyProductUnderThatKey) {
    const std::string key = "k_0000000000000";
    PaymentInfo& info = PaymentConfig::getPaymentInfo(key);
    EXPECT_EQ(info.productKey, key);
    EXPECT_TRUE(info.productId.empty());
    EXPECT_TRUE(info.name.empty());
    EXPECT_EQ(info.category, 0);
    EXPECT_EQ(info.amount, 0);
    EXPECT_EQ(info.goldPrice, 0);
    EXPECT_EQ(info.piecePrice, 0);
    EXPECT_EQ(info.priceUsd, 0);
    EXPECT_EQ(info.discountTag, 0);
    // The lookup itself stored the new entry, 30 + 1, so after a miss the size of the map no
    // longer equals the number of real products.
    EXPECT_EQ(PaymentConfig::m_PaymentList.size(), 31u);
}

// Callers may hold on to the reference from getPaymentInfo, so the container must not move its
// elements when it grows. Storing the products in a plain vector would break this.
TEST_F(PaymentConfigTest, AnEntryStaysPutWhileTheCatalogueGrows) {
    PaymentInfo& potion = PaymentConfig::getPaymentInfo(ProductKey::POTION_1);
    // Each of these keys is a miss and adds an entry, taking the catalogue from 30 to 230.
    for (int i = 0; i < 200; ++i) PaymentConfig::getPaymentInfo("k_unknown" + std::to_string(i));
    potion.storePrice = "1,00 EUR";
    EXPECT_EQ(&PaymentConfig::getPaymentInfo(ProductKey::POTION_1), &potion);
    // The price written through the old reference is found by a new lookup, which also shows that
    // a lookup leaves storePrice alone.
    EXPECT_EQ(PaymentConfig::getPaymentInfo(ProductKey::POTION_1).storePrice, "1,00 EUR");
}

TEST_F(PaymentConfigTest, ShopListsByCategory) {
    // The kind picks the item within PRODUCT_ITEM, matching itemId, and the tag picks the view of
    // the gold list.
    struct Case {
        int category;
        int kind;
        const char* tag;
        std::vector<std::string> keys;
    };
    // The wand list mixes categories: WAND_MAX_PLUS_1 is filed under PRODUCT_WAND_MAX but is sold
    // among the wands, while asking for PRODUCT_WAND_MAX itself gives nothing. Item kinds 1 to 5
    // have products, and kinds or categories without a shop list, including 0 and -1, give an
    // empty list.
    const Case cases[] = {
        {PRODUCT_WAND, 0, "", {ProductKey::WAND_1, ProductKey::WAND_FULL_SET, ProductKey::WAND_MAX_PLUS_1}},
        {PRODUCT_ITEM, 1, "", {ProductKey::POTION_1, ProductKey::POTION_3}},
        {PRODUCT_ITEM, 2, "", {ProductKey::ROW_BROOM_1, ProductKey::ROW_BROOM_3}},
        {PRODUCT_ITEM, 3, "", {ProductKey::COLUMN_BROOM_1, ProductKey::COLUMN_BROOM_3}},
        {PRODUCT_ITEM, 4, "", {ProductKey::STONE_1, ProductKey::STONE_3}},
        {PRODUCT_ITEM, 5, "", {ProductKey::RANDOM_VIEW_1, ProductKey::RANDOM_VIEW_3}},
        {PRODUCT_ITEM, 0, "", {}},
        {PRODUCT_ITEM, 6, "", {}},
        {PRODUCT_ITEM, 10, "", {}},
        {PRODUCT_PIECE,
         0,
         "",
         {ProductKey::PIECE_10, ProductKey::PIECE_50, ProductKey::PIECE_100, ProductKey::PIECE_200}},
        {PRODUCT_GOLD, 0, ProductKey::TYPE_SHOP, goldPacks({1, 2, 3, 4, 5, 6})},
        {PRODUCT_WAND_MAX, 0, ProductKey::TYPE_SHOP, {}},
        {PRODUCT_UNLIMITED_WAND, 0, "", {}},
        {PRODUCT_ONE_MORE_CHANCE, 0, "", {}},
        {PRODUCT_RELOAD, 0, "", {}},
        {0, 0, "", {}},
        {-1, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " kind " << c.kind);
        EXPECT_EQ(keysOf(PaymentConfig::getPaymentList(c.category, c.kind, c.tag)), c.keys);
    }
}

// The list holds its own PaymentInfo objects, so this checks that the discount worked out at
// lookup is already in them when they are handed over.
TEST_F(PaymentConfigTest, ListedProductsCarryTheirKeyAndDiscount) {
    const std::vector<PaymentInfo> pieces = PaymentConfig::getPaymentList(PRODUCT_PIECE, 0, "");
    // An assertion that stops the test, because the lines below index four elements.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].discountTag, 0);
    EXPECT_EQ(pieces[1].discountTag, 2);
    EXPECT_EQ(pieces[2].discountTag, 4);
    EXPECT_EQ(pieces[3].discountTag, 6);
    EXPECT_EQ(pieces[3].productId, "59c8c12fa05d9");
}

// Counts per gold pack 1..6 and the three packs the top panel then shows.
struct GoldChoiceCase {
    // Index 0 is pack 1 here, while the numbers in packs start at 1.
    std::array<int, 6> bought;
    std::vector<int> packs;
};

// Two figures steer the choice: the pack bought most often and the largest pack ever bought. With
// {3, 0, 0, 1, 0, 0} they are 1 and 4, giving packs 1, 3 and 4; with {0, 0, 0, 1, 0, 0} both are
// 4, giving 3, 4 and 5. A player without purchases sees 1, 2 and 4.
TEST_F(PaymentConfigTest, OtherGoldListsFollowWhatThePlayerBought) {
    const GoldChoiceCase cases[] = {
        {{0, 0, 0, 0, 0, 0}, {1, 2, 4}},
        // The most bought pack is also the largest.
        {{1, 0, 0, 0, 0, 0}, {1, 2, 4}},
        {{0, 1, 0, 0, 0, 0}, {2, 3, 4}},
        {{1, 1, 0, 0, 0, 0}, {2, 3, 4}},  // a tie goes to the larger pack
        {{0, 0, 2, 0, 0, 0}, {2, 3, 4}},
        {{0, 0, 0, 1, 0, 0}, {3, 4, 5}},
        {{0, 0, 0, 0, 4, 0}, {4, 5, 6}},
        {{0, 0, 0, 0, 0, 1}, {4, 5, 6}},
        // Most often pack 1, once a larger one.
        {{3, 1, 0, 0, 0, 0}, {1, 2, 4}},  // nothing more to add: the fallback
        {{3, 0, 1, 0, 0, 0}, {1, 3, 4}},
        {{3, 0, 0, 1, 0, 0}, {1, 3, 4}},
        {{3, 0, 0, 0, 1, 0}, {1, 4, 5}},
        {{3, 0, 0, 0, 0, 1}, {1, 4, 6}},
        // Most often pack 2.
        {{0, 3, 1, 0, 0, 0}, {2, 3, 4}},
        {{0, 3, 0, 1, 0, 0}, {2, 4, 5}},
        {{0, 3, 0, 0, 1, 0}, {2, 4, 5}},
        {{0, 3, 0, 0, 0, 1}, {2, 5, 6}},
        // Most often pack 3.
        {{0, 0, 3, 1, 0, 0}, {3, 4, 5}},
        {{0, 0, 3, 0, 1, 0}, {3, 5, 6}},
        {{0, 0, 3, 0, 0, 1}, {3, 5, 6}},
        // Most often pack 4 or 5.
        {{0, 0, 0, 3, 1, 0}, {4, 5, 6}},
        {{0, 0, 0, 3, 0, 1}, {4, 5, 6}},
        {{0, 0, 0, 0, 3, 1}, {4, 5, 6}},
        {{5, 0, 0, 0, 0, 2}, {1, 4, 6}},
    };
    for (const GoldChoiceCase& c : cases) {
        // The whole array is replaced, so no counts carry over from the case before.
        user->buyCoin = c.bought;
        std::vector<std::string> expected;
        for (int pack : c.packs) expected.push_back(kGoldPack[pack]);
        // These three tags must give the same three packs; the full list of six belongs to
        // TYPE_SHOP.
        for (const char* tag : {ProductKey::TYPE_TOPPANEL, ProductKey::TYPE_NOTCOIN, ""}) {
            SCOPED_TRACE(testing::Message() << "best " << user->getBestBuyCoin() << " max "
                                            << user->getMaxBuyCoin() << " tag '" << tag << "'");
            EXPECT_EQ(keysOf(PaymentConfig::getPaymentList(PRODUCT_GOLD, 0, tag)), expected);
        }
    }
}

TEST_F(PaymentConfigTest, TheGoldShopShowsEveryPackWhateverWasBought) {
    // Under the other tags these counts would give packs 1, 4 and 6, so a shop that followed the
    // purchases would fail here.
    user->buyCoin = {3, 0, 0, 0, 0, 1};
    EXPECT_EQ(keysOf(PaymentConfig::getPaymentList(PRODUCT_GOLD, 0, ProductKey::TYPE_SHOP)),
              goldPacks({1, 2, 3, 4, 5, 6}));
}

// The list has one product or none. For offer type 4 and a paying player, the count of the largest
// pack decides: pack 2 bought once offers pack 2, bought twice it offers pack 3. Pack 5 bought
// twice still offers 5 and moves to 6 at three. In the last row the nine small purchases do not
// matter, since the largest pack is 6.
TEST_F(PaymentConfigTest, TheSeasonalOfferSellsOneDoubleGoldPack) {
    struct Case {
        int offerType;
        int offerLeftSeconds;
        int totalPayment;
        std::array<int, 6> bought;
        int offerPack;  // 0: no offer product
    };
    const Case cases[] = {
        {0, 3600, 10, {0, 0, 0, 0, 0, 1}, 0},  // no offer running
        {4, 0, 10, {0, 0, 0, 0, 0, 1}, 0},     // offer ran out
        {4, -5, 10, {0, 0, 0, 0, 0, 1}, 0},
        // Black Friday and Christmas: everyone gets the smallest pack.
        {1, 3600, 10, {0, 0, 0, 0, 0, 1}, 1},
        {2, 3600, 10, {0, 0, 0, 0, 4, 1}, 1},
        {2, 3600, 0, {0, 0, 0, 0, 0, 0}, 1},
        // Easter, never paid: the smallest pack.
        {4, 3600, 0, {0, 0, 0, 0, 0, 1}, 1},
        {4, 3600, 10, {0, 0, 0, 0, 0, 0}, 1},
        // Easter, a paying player: by the largest pack ever bought and how often.
        {4, 3600, 10, {1, 0, 0, 0, 0, 0}, 2},
        {4, 3600, 10, {0, 1, 0, 0, 0, 0}, 2},
        {4, 3600, 10, {0, 2, 0, 0, 0, 0}, 3},
        {4, 3600, 10, {0, 0, 1, 0, 0, 0}, 3},
        {4, 3600, 10, {0, 0, 2, 0, 0, 0}, 4},
        {4, 3600, 10, {0, 0, 0, 1, 0, 0}, 4},
        {4, 3600, 10, {0, 0, 0, 2, 0, 0}, 5},
        {4, 3600, 10, {0, 0, 0, 0, 2, 0}, 5},
        {4, 3600, 10, {0, 0, 0, 0, 3, 0}, 6},
        {4, 3600, 10, {9, 0, 0, 0, 0, 1}, 6},
    };
    for (const Case& c : cases) {
        // All four fields are set in every round because the cases share one user.
        user->offerType = c.offerType;
        user->offerLeftSeconds = c.offerLeftSeconds;
        user->totalPayment = c.totalPayment;
        user->buyCoin = c.bought;
        std::vector<std::string> expected;
        if (c.offerPack > 0) expected.push_back(kOfferPack[c.offerPack]);
        SCOPED_TRACE(testing::Message() << "offer " << c.offerType << " left " << c.offerLeftSeconds
                                        << " max pack " << user->getMaxBuyCoin());
        EXPECT_EQ(keysOf(PaymentConfig::getOfferPaymentList()), expected);
    }
}

// The bonus equals the plain amount at an unchanged price: OFFER_GOLD_1130 grants 1130 + 1130 =
// 2260 gold for the dollars GOLD_1130 costs.
TEST_F(PaymentConfigTest, OfferPacksGrantTheirGoldTwice) {
    for (int pack = 1; pack <= 6; ++pack) {
        const PaymentInfo& plain = PaymentConfig::getPaymentInfo(kGoldPack[pack]);
        // The first reference is still in use after this second lookup, which relies on entries
        // staying where they are.
        const PaymentInfo& offer = PaymentConfig::getPaymentInfo(kOfferPack[pack]);
        EXPECT_EQ(offer.amount, plain.amount);
        EXPECT_EQ(offer.bonusAmount, plain.amount);
        EXPECT_FLOAT_EQ(offer.priceUsd, plain.priceUsd);
    }
}

// Filling again resets the contents of an entry but not its address, so references held elsewhere
// stay valid. Store prices are wiped along the way and have to be set again afterwards.
TEST_F(PaymentConfigTest, FillingAgainPutsProductsBackInPlace) {
    PaymentInfo& gold = PaymentConfig::getPaymentInfo(ProductKey::GOLD_100);
    gold.storePrice = "$0.99";
    // A deliberately wrong amount, to show that the refill restores 100 instead of skipping
    // products that already exist.
    gold.amount = 1;
    PaymentConfig::initPayment();
    EXPECT_EQ(&PaymentConfig::getPaymentInfo(ProductKey::GOLD_100), &gold);
    EXPECT_TRUE(gold.storePrice.empty());
    EXPECT_EQ(gold.amount, 100);
}

}  // namespace
