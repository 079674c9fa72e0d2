#include "core/PaymentConfig.h"

#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"

std::map<std::string, PaymentInfo> PaymentConfig::m_PaymentList;

namespace {

struct CatalogueRow {
    const char* productId;
    const char* name;
    int category;
    int itemId;
    int amount;
    int goldPrice;
    int piecePrice;
    float priceUsd;
    int listGoldPrice;
    int bonusAmount;
};

// clang-format off
const CatalogueRow kCatalogue[] = {
    {"59c8b4ce946bd", "1 Wand",                PRODUCT_WAND,            0, 1,    19,  0,    0.00f,  0,   0},
    {"59c8b54337c35", "Full set of Wands",     PRODUCT_WAND,            0, 10,   79,  0,    0.99f,  0,   0},
    {"59c8b9f9586cb", "Wand Max +1",           PRODUCT_WAND_MAX,        0, 1,    0,   0,    7.99f,  0,   0},
    {"59c8dbd64f9e5", "100 Gold",              PRODUCT_GOLD,            0, 100,  0,   250,  0.99f,  0,   0},
    {"59c8dc0f90798", "310 Gold",              PRODUCT_GOLD,            0, 310,  0,   750,  2.99f,  0,   0},
    {"59c8dc38e1fb4", "620 Gold",              PRODUCT_GOLD,            0, 620,  0,   1500, 5.99f,  0,   0},
    {"59c8dc58af17b", "1,130 Gold",            PRODUCT_GOLD,            0, 1130, 0,   0,    9.99f,  0,   0},
    {"59c8dc857464f", "2,400 Gold",            PRODUCT_GOLD,            0, 2400, 0,   0,    19.99f, 0,   0},
    {"59c8dcc0819fe", "6,100 Gold",            PRODUCT_GOLD,            0, 6100, 0,   0,    49.99f, 0,   0},
    {"5aaa21fc3c82d", "100 Gold + 100 Gold",   PRODUCT_GOLD,            0, 100,  0,   0,    0.99f,  0,   100},
    {"5aaa25fa0001f", "310 Gold + 310 Gold",   PRODUCT_GOLD,            0, 310,  0,   0,    2.99f,  0,   310},
    {"5aaa28347161d", "620 Gold + 620 Gold",   PRODUCT_GOLD,            0, 620,  0,   0,    5.99f,  0,   620},
    {"5aaa290622b3b", "1,130 Gold+1,130 Gold", PRODUCT_GOLD,            0, 1130, 0,   0,    9.99f,  0,   1130},
    {"5aaa29f84a255", "2,400 Gold+2,400 Gold", PRODUCT_GOLD,            0, 2400, 0,   0,    19.99f, 0,   2400},
    {"5aaa2aa7cac7f", "6,100 Gold+6,100 Gold", PRODUCT_GOLD,            0, 6100, 0,   0,    49.99f, 0,   6100},
    {"59c8dd77abd70", "1 Potion",              PRODUCT_ITEM,            1, 1,    29,  0,    0.00f,  0,   0},
    {"59c8deb2f3873", "3 Potions",             PRODUCT_ITEM,            1, 3,    79,  0,    0.00f,  0,   0},
    {"59c8dee7a7789", "1 Row Broom",           PRODUCT_ITEM,            2, 1,    49,  0,    0.00f,  0,   0},
    {"59c8df2951452", "3 Row Brooms",          PRODUCT_ITEM,            2, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e0a153009", "1 Column Broom",        PRODUCT_ITEM,            3, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e0d11a668", "3 Column Brooms",       PRODUCT_ITEM,            3, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e0f2e34be", "1 Stone",               PRODUCT_ITEM,            4, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e1139307a", "3 Stones",              PRODUCT_ITEM,            4, 3,    129, 0,    0.00f,  0,   0},
    {"59c8e136e8c91", "1 Random Viewer",       PRODUCT_ITEM,            5, 1,    49,  0,    0.00f,  0,   0},
    {"59c8e1587171d", "3 Random Viewers",      PRODUCT_ITEM,            5, 3,    129, 0,    0.00f,  0,   0},
    {"59c8bc01e4b0c", "10 Pieces",             PRODUCT_PIECE,           0, 10,   9,   0,    0.00f,  0,   0},
    {"59c8bd498a90a", "50 Pieces",             PRODUCT_PIECE,           0, 50,   39,  0,    0.00f,  45,  0},
    {"59c8bfc021751", "100 Pieces",            PRODUCT_PIECE,           0, 100,  69,  0,    0.00f,  90,  0},
    {"59c8c12fa05d9", "200 Pieces",            PRODUCT_PIECE,           0, 200,  129, 0,    0.00f,  180, 0},
    {"59c8e175c364c", "One More Chance",       PRODUCT_ONE_MORE_CHANCE, 0, 1,    89,  0,    0.99f,  0,   0},
};
// clang-format on

const char* const kGoldPackKeys[PaymentConfig::kGoldPackCount] = {
    ProductKey::GOLD_100,  ProductKey::GOLD_310,  ProductKey::GOLD_620,
    ProductKey::GOLD_1130, ProductKey::GOLD_2400, ProductKey::GOLD_6100,
};
const char* const kOfferPackKeys[PaymentConfig::kGoldPackCount] = {
    ProductKey::OFFER_GOLD_100,  ProductKey::OFFER_GOLD_310,  ProductKey::OFFER_GOLD_620,
    ProductKey::OFFER_GOLD_1130, ProductKey::OFFER_GOLD_2400, ProductKey::OFFER_GOLD_6100,
};
// The single and the triple pack of each in-stage item, kinds 1..5.
const char* const kItemPackKeys[5][2] = {
    {ProductKey::POTION_1, ProductKey::POTION_3},
    {ProductKey::ROW_BROOM_1, ProductKey::ROW_BROOM_3},
    {ProductKey::COLUMN_BROOM_1, ProductKey::COLUMN_BROOM_3},
    {ProductKey::STONE_1, ProductKey::STONE_3},
    {ProductKey::RANDOM_VIEW_1, ProductKey::RANDOM_VIEW_3},
};

const int kEasterOffer = 4;

bool isPackNumber(int pack) {
    return pack >= 1 && pack <= PaymentConfig::kGoldPackCount;
}

}  // namespace

void PaymentConfig::initPayment() {
    for (const CatalogueRow& row : kCatalogue) {
        PaymentInfo& info = m_PaymentList[keyFor(row.productId)];
        info = PaymentInfo();
        info.productId = row.productId;
        info.name = row.name;
        info.productKey = keyFor(row.productId);
        info.category = row.category;
        info.itemId = row.itemId;
        info.amount = row.amount;
        info.listGoldPrice = row.listGoldPrice;
        info.goldPrice = row.goldPrice;
        info.piecePrice = row.piecePrice;
        info.priceUsd = row.priceUsd;
        info.bonusAmount = row.bonusAmount;
    }
}

std::string PaymentConfig::keyFor(const std::string& productId) {
    return ProductKey::PREFIX + productId;
}

PaymentInfo& PaymentConfig::getPaymentInfo(const std::string& key) {
    PaymentInfo& info = m_PaymentList[key];
    info.productKey = key;
    if (info.listGoldPrice > 0 && info.goldPrice > 0) info.discountTag = discountTagOf(info);
    return info;
}

// Tens of percent off the list price, rounded, doubled: 2, 4 and 6 for the larger piece packs.
int PaymentConfig::discountTagOf(const PaymentInfo& info) {
    const double percentOff =
        static_cast<double>(info.listGoldPrice - info.goldPrice) / info.listGoldPrice * 100.0;
    return 2 * static_cast<int>(percentOff / 10.0 + 0.5);
}

std::vector<PaymentInfo> PaymentConfig::lookUp(const std::vector<const char*>& keys) {
    std::vector<PaymentInfo> list;
    list.reserve(keys.size());
    for (const char* key : keys) list.push_back(getPaymentInfo(key));
    return list;
}

std::vector<PaymentInfo> PaymentConfig::goldPacks(const std::vector<int>& packNumbers) {
    std::vector<const char*> keys;
    for (int pack : packNumbers)
        if (isPackNumber(pack)) keys.push_back(kGoldPackKeys[pack - 1]);
    return lookUp(keys);
}

std::vector<PaymentInfo> PaymentConfig::getPaymentList(int category, int kind, const std::string& listTag) {
    switch (category) {
        case PRODUCT_WAND:
            return lookUp({ProductKey::WAND_1, ProductKey::WAND_FULL_SET, ProductKey::WAND_MAX_PLUS_1});
        case PRODUCT_ITEM:
            if (kind < 1 || kind > 5) return {};
            return lookUp({kItemPackKeys[kind - 1][0], kItemPackKeys[kind - 1][1]});
        case PRODUCT_PIECE:
            return lookUp(
                {ProductKey::PIECE_10, ProductKey::PIECE_50, ProductKey::PIECE_100, ProductKey::PIECE_200});
        case PRODUCT_GOLD: {
            if (listTag == ProductKey::TYPE_SHOP) return goldPacks({1, 2, 3, 4, 5, 6});
            const UserInfo* user = UserInfo::getInstance();
            return goldPacks(chosenGoldPacks(user->getBestBuyCoin(), user->getMaxBuyCoin()));
        }
        default:
            return {};
    }
}

// Three packs around what the player buys most often (best) and the largest ever bought (most).
std::vector<int> PaymentConfig::chosenGoldPacks(int best, int most) {
    std::vector<int> packs;
    if (best == most) {
        if (best >= 5)
            packs = {4, 5, 6};
        else if (best == 4)
            packs = {3, 4, 5};
        else if (best >= 2)
            packs = {2, 3, 4};
        else
            packs = {1, 2, 4};
    } else if (best == 1) {
        packs = {1};
        if (most == 3 || most == 4)
            packs.insert(packs.end(), {3, 4});
        else if (most == 5)
            packs.insert(packs.end(), {4, 5});
        else if (most == 6)
            packs.insert(packs.end(), {4, 6});
    } else if (best == 2) {
        packs = {2};
        if (most == 4 || most == 5)
            packs.insert(packs.end(), {4, 5});
        else if (most == 6)
            packs.insert(packs.end(), {5, 6});
        else
            packs.insert(packs.end(), {3, 4});
    } else if (best == 3) {
        packs = {3};
        if (most == 4)
            packs.insert(packs.end(), {4, 5});
        else
            packs.insert(packs.end(), {5, 6});
    } else if (best >= 4) {
        packs = {4, 5, 6};
    }
    if (packs.size() < 3) packs = {1, 2, 4};
    return packs;
}

std::vector<PaymentInfo> PaymentConfig::getOfferPaymentList(int /*ignored*/) {
    const UserInfo* user = UserInfo::getInstance();
    if (user->offerLeftSeconds <= 0 || user->offerType <= 0) return {};
    return lookUp({kOfferPackKeys[chosenOfferPack() - 1]});
}

// An Easter offer moves a paying player up one pack once they bought their largest pack often
// enough; everyone else gets the smallest double-gold pack.
int PaymentConfig::chosenOfferPack() {
    const UserInfo* user = UserInfo::getInstance();
    if (user->offerType != kEasterOffer || user->totalPayment <= 0) return 1;
    const auto boughtOf = [user](int pack) { return user->buyCoin[pack - 1]; };
    switch (user->getMaxBuyCoin()) {
        case 1:
            return 2;
        case 2:
            return boughtOf(2) < 2 ? 2 : 3;
        case 3:
            return boughtOf(3) < 2 ? 3 : 4;
        case 4:
            return boughtOf(4) < 2 ? 4 : 5;
        case 5:
            return boughtOf(5) < 3 ? 5 : 6;
        case 6:
            return 6;
        default:
            return 1;
    }
}
