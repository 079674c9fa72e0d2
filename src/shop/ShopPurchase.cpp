/*
 * Turns a press on a price button into a call to the purchase service. The three payWith methods
 * give up while a purchase runs, look the product up by its key, apply the checks of their own
 * currency and meet in start. No balance is changed here, only read.
 */
#include "shop/ShopPurchase.h"

#include "core/BasePopup.h"
#include "core/IapUtil.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/UserInfo.h"
#include "shop/GoldBuyPopup.h"

namespace {
// Shop cards never sell under a seasonal offer.
const int kNoOffer = 0;
}  // namespace

// The result may refer to the argument itself, so it must not be kept longer than the product
// passed in.
const PaymentInfo& ShopPurchase::catalogueEntry(const PaymentInfo& product) {
    auto entry = PaymentConfig::m_PaymentList.find(product.productKey);
    // Lookups of unknown keys leave empty entries behind; those are no products.
    if (entry == PaymentConfig::m_PaymentList.end() || entry->second.productId.empty()) return product;
    // A lookup keeps the entry's key and discount tag up to date.
    return PaymentConfig::getPaymentInfo(product.productKey);
}

// The nearest popup above the card decides; a card that sits in no popup may buy.
bool ShopPurchase::mayBuyFrom(const loom::Node* card) {
    for (const loom::Node* node = card; node; node = node->getParent())
        if (auto* popup = dynamic_cast<const BasePopup*>(node)) return !popup->isClosing();
    return true;
}

bool ShopPurchase::purchaseRunning() {
    IapUtil* iap = IapUtil::getInstance();
    return iap && iap->purchaseInProgress;
}

ShopPurchase::Outcome ShopPurchase::payWithGold(const std::string& productKey, std::function<void()> done) {
    if (purchaseRunning()) return Outcome::Ignored;
    const PaymentInfo& product = PaymentConfig::getPaymentInfo(productKey);
    // Without the lower limit on the price, a product with a goldPrice of 0 would pass the coin
    // check below and start a purchase for nothing.
    if (product.productId.empty() || product.goldPrice < 1) return Outcome::Ignored;
    // Holding exactly the price is enough: 100 coins pay for 100, 99 open the gold shop. In that
    // case done is dropped, and the player has to press again.
    if (UserInfo::getInstance()->coin >= product.goldPrice) return start(product.productId, std::move(done), PAY_GOLD);
    return openGoldShop() ? Outcome::GoldShopOpened : Outcome::Ignored;
}

ShopPurchase::Outcome ShopPurchase::payWithMoney(const std::string& productKey, std::function<void()> done) {
    if (purchaseRunning()) return Outcome::Ignored;
    const PaymentInfo& product = PaymentConfig::getPaymentInfo(productKey);
    if (product.productId.empty()) return Outcome::Ignored;
    return start(product.productId, std::move(done), PAY_STORE);
}

ShopPurchase::Outcome ShopPurchase::payWithPieces(const std::string& productKey, std::function<void()> done) {
    if (purchaseRunning()) return Outcome::Ignored;
    const PaymentInfo& product = PaymentConfig::getPaymentInfo(productKey);
    if (product.productId.empty() || product.piecePrice < 1) return Outcome::Ignored;
    // The button was enabled by the pieces held when the shop was built; they may be fewer now.
    if (UserInfo::getInstance()->piece < product.piecePrice) return Outcome::Ignored;
    return start(product.productId, std::move(done), PAY_PIECES);
}

ShopPurchase::Outcome ShopPurchase::start(const std::string& productId, std::function<void()> done, int method) {
    IapUtil* iap = IapUtil::getInstance();
    if (!iap) return Outcome::Ignored;
    iap->buyProduct(productId, std::move(done), method, kNoOffer);
    // Started tells only that the call was made, not that the payment went through.
    return Outcome::Started;
}

GoldBuyPopup* ShopPurchase::openGoldShop() {
    return GoldBuyPopup::open();
}
