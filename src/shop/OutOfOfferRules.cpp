/*
 * Answers the offers' questions from the values passed in, keeping no state, so the same input
 * gives the same choice.
 */
#include "shop/OutOfOfferRules.h"

#include "core/PaymentInfo.h"
#include "foundation/StringUtil.h"

bool OutOfOfferRules::askEnabled(std::size_t friendCount) {
    return friendCount > 0;
}

bool OutOfOfferRules::watchEnabled(int wands, const std::function<bool()>& videoReady) {
    if (wands != 0) return false;
    // An empty function counts as no video, and is tested first because calling it would throw.
    return videoReady && videoReady();
}

OutOfOfferRules::GoldChoice OutOfOfferRules::goldChoice(const PaymentInfo& product, int coin) {
    // A product with no gold price (or none at all) would otherwise pass the balance test for
    // nothing and reach the server as a purchase for gold.
    if (product.productId.empty() || product.goldPrice <= 0) return GoldChoice::Nothing;
    // Holding exactly the price is enough: at a price of 70, 70 coins buy and 69 open the gold
    // shop.
    return coin >= product.goldPrice ? GoldChoice::Buy : GoldChoice::OpenGoldShop;
}

bool OutOfOfferRules::sellsForMoney(const PaymentInfo& product) {
    return !product.productId.empty();
}

OutOfOfferRules::WandLayout OutOfOfferRules::wandLayout(bool landscape) {
    WandLayout layout;
    if (landscape) {
        layout.frame = {40, 0};
        layout.content = {40, 0};
        layout.mascot = {-308, -53};
        layout.mascotWidth = 209;
        layout.mascotHeight = 413;
    } else {
        // In portrait the content stands 7 points above the frame's centre (104 against 97); in
        // landscape the two share one position.
        layout.frame = {0, 97};
        layout.content = {0, 104};
        layout.mascot = {16, -446};
        layout.mascotWidth = 267;
        layout.mascotHeight = 533;
    }
    return layout;
}

std::string OutOfOfferRules::goldCaption(const PaymentInfo& product) {
    return StringUtil::getItoS(product.goldPrice);
}

std::string OutOfOfferRules::moneyCaption(const PaymentInfo& product) {
    return StringUtil::getFtoS(product.priceUsd);
}
