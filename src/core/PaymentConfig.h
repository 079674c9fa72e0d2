#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/PaymentInfo.h"

// The fixed catalogue of the 30 things the game sells, and the rules that choose what a shop or
// an offer shows. No instance: the application fills it once at launch; shops, offers and the
// purchase flow look products up by key.
class PaymentConfig {
public:
    static constexpr int kGoldPackCount = 6;

    // Fills the catalogue with every product (no store prices yet). Running it again puts the products
    // back as they were, in place: no reference handed out goes stale.
    static void initPayment();

    // The entry under the key; a key outside the catalogue gets a new all-zero entry. Sets the
    // entry's productKey to the key and works out its discount tag. The reference stays valid for
    // the life of the process.
    static PaymentInfo& getPaymentInfo(const std::string& key);

    // The products a shop shows, in display order: wands (category 1), the two packs of one item
    // kind (5), the piece packs (6), every gold pack for the gold shop's tag or three chosen from
    // the player's purchases for any other tag (4). Anything else: none.
    static std::vector<PaymentInfo> getPaymentList(int category, int kind, const std::string& listTag);

    // The double-gold pack of the running seasonal offer, or none when no offer runs.
    static std::vector<PaymentInfo> getOfferPaymentList(int ignored = 0);

    // The catalogue key of a store code: "k_" + the code.
    static std::string keyFor(const std::string& productId);

    static std::map<std::string, PaymentInfo> m_PaymentList;

private:
    static std::vector<PaymentInfo> lookUp(const std::vector<const char*>& keys);
    static std::vector<PaymentInfo> goldPacks(const std::vector<int>& packNumbers);
    static std::vector<int> chosenGoldPacks(int best, int most);
    static int chosenOfferPack();
    static int discountTagOf(const PaymentInfo& info);
};
