/*
 * Fills a shared price list from the product table and picks the products that the shop and the
 * offers show. initPayment must run first, because getPaymentInfo would otherwise hand out entries
 * with little more than their key. getPaymentList and getOfferPaymentList turn a category or the
 * player's purchase history into product keys, and lookUp copies the entries for them. Gold packs
 * go by number, from 1 for the smallest to 6 for the largest, and the array index is that number
 * minus 1.
 */
#include "core/PaymentConfig.h"

#include "common/ProductTable.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"

std::map<std::string, PaymentInfo> PaymentConfig::m_PaymentList;

namespace {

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
    for (const ProductRow& row : ProductTable::rows()) {
        // Finds the old entry or creates one; the reset on the next line clears earlier values
        // when the list is filled again. If two rows share an id, the later one wins.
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
    // An unknown key adds an entry with default values. The reference points into the map and
    // stays valid when other keys are added.
    PaymentInfo& info = m_PaymentList[key];
    info.productKey = key;
    // A list price of 0 must not reach the division in discountTagOf.
    if (info.listGoldPrice > 0 && info.goldPrice > 0) info.discountTag = discountTagOf(info);
    return info;
}

// Tens of percent off the list price, rounded, doubled: 2, 4 and 6 for the larger piece packs.
int PaymentConfig::discountTagOf(const PaymentInfo& info) {
    // The cast comes first, because whole-number division would drop the fraction. A list price of
    // 100 and a price of 80 give 20 percent, then 20 / 10 + 0.5 = 2.5, which is cut to 2 and
    // doubled to 4.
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
    // Numbers outside 1 to 6 are left out, so the list may be shorter than packNumbers.
    for (int pack : packNumbers)
        if (isPackNumber(pack)) keys.push_back(kGoldPackKeys[pack - 1]);
    return lookUp(keys);
}

std::vector<PaymentInfo> PaymentConfig::getPaymentList(int category, int kind, const std::string& listTag) {
    switch (category) {
        case PRODUCT_WAND:
            return lookUp({ProductKey::WAND_1, ProductKey::WAND_FULL_SET, ProductKey::WAND_MAX_PLUS_1});
        case PRODUCT_ITEM:
            // Kinds start at 1 and the array at 0; this check keeps the index within 0 to 4.
            if (kind < 1 || kind > 5) return {};
            return lookUp({kItemPackKeys[kind - 1][0], kItemPackKeys[kind - 1][1]});
        case PRODUCT_PIECE:
            return lookUp(
                {ProductKey::PIECE_10, ProductKey::PIECE_50, ProductKey::PIECE_100, ProductKey::PIECE_200});
        case PRODUCT_GOLD: {
            // The shop tag gives all six packs; any other tag gives the three chosen for this
            // player.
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
    // For example, best 3 and most 5 give 3, 5, 6, while best 2 and most 6 give 2, 5, 6.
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
    // Catches the pairs without a full row above: best 1 with most 2 still holds one pack here,
    // and best 0 with most 3 holds none.
    if (packs.size() < 3) packs = {1, 2, 4};
    return packs;
}

std::vector<PaymentInfo> PaymentConfig::getOfferPaymentList(int /*ignored*/) {
    const UserInfo* user = UserInfo::getInstance();
    if (user->offerLeftSeconds <= 0 || user->offerType <= 0) return {};
    // chosenOfferPack returns 1 to 6, so the index stays within the array, and the list holds a
    // single pack.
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
            // With pack 2 as the largest, one purchase of it offers pack 2 again; two or more
            // offer pack 3.
            return boughtOf(2) < 2 ? 2 : 3;
        case 3:
            return boughtOf(3) < 2 ? 3 : 4;
        case 4:
            return boughtOf(4) < 2 ? 4 : 5;
        case 5:
            // Pack 5 takes three purchases before the offer moves up, where packs 2 to 4 take two
            // and pack 1 moves up at once.
            return boughtOf(5) < 3 ? 5 : 6;
        case 6:
            return 6;
        default:
            return 1;
    }
}
