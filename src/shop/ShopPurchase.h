#pragma once

#include <functional>
#include <string>

namespace loom {
class Node;
}  // namespace loom
class GoldBuyPopup;
struct PaymentInfo;

// How a shop button pays for its product, looked up again by its catalogue key at the click:
// with gold only when the player holds that much (else the gold shop opens above the current
// popup), with money through the store, or with jigsaw pieces only when the player holds them.
// A click while another purchase runs, or on a key that names no product, does nothing at all.
// Used by every card of the gold shop, the wand and piece shop and the item purchase popup.
class ShopPurchase {
public:
    enum class Outcome {
        Ignored,         // nothing happened
        Started,         // the purchase service took the purchase
        GoldShopOpened,  // too little gold: the gold shop is on top
    };

    static Outcome payWithGold(const std::string& productKey, std::function<void()> done);
    static Outcome payWithMoney(const std::string& productKey, std::function<void()> done);
    static Outcome payWithPieces(const std::string& productKey, std::function<void()> done);

    // What a card shows for a product it was handed: the catalogue's own entry under the
    // product's key, so that a stale or altered copy never puts a wrong price on a button. A
    // product outside the catalogue is shown as it was handed.
    static const PaymentInfo& catalogueEntry(const PaymentInfo& product);

    // A card may start a purchase: the popup it sits in has not started closing. A tap during
    // the closing slide after a purchase would otherwise buy a second time.
    static bool mayBuyFrom(const loom::Node* card);

    // A purchase is on its way; every price button waits for it.
    static bool purchaseRunning();
    // The gold shop above whatever is open; null when it could not be built.
    static GoldBuyPopup* openGoldShop();

private:
    static Outcome start(const std::string& productId, std::function<void()> done, int method);
};
