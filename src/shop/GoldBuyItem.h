#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

struct PaymentInfo;
class SpriteButton;

// One gold pack in the gold shop: its amount, a heap of gold sized by the amount, the hot, top or
// best tag of three packs, a money price and, on the three smallest packs, a price in jigsaw
// pieces. Its buttons carry the product's key; a purchase that goes through runs purchaseDone,
// which GoldBuyPopup binds to its own closing.
class GoldBuyItem : public loom::Node {
public:
    static constexpr int kAmountY = 85;
    static constexpr int kGoldY = 7;
    static constexpr int kTagX = -60;
    static constexpr int kTagY = 40;
    static constexpr int kMoneyAloneY = -83;
    static constexpr int kPieceY = -57;
    static constexpr int kMoneyUnderPiecesY = -101;

    // Null when the product is missing or the card cannot be built.
    static GoldBuyItem* create(PaymentInfo* product);
    ~GoldBuyItem() override;
    const char* typeName() const override { return "GoldBuyItem"; }

    using loom::Node::init;
    virtual bool initWithParams(PaymentInfo* product);

    // Click handlers; the argument is the button's user object, the product's key.
    void onPieceBuyHandler(loom::Ref* userObject);
    void onPriceBuyHandler(loom::Ref* userObject);
    // The purchase went through.
    void onBuyCallbackHandler();

    SpriteButton* getPieceButton() const { return pieceButton.get(); }
    SpriteButton* getPriceButton() const { return priceButton.get(); }

    std::function<void()> purchaseDone;

private:
    void addAmount(int amount);
    void addPicture(const std::string& path, int x, int y);
    bool addButtons(const PaymentInfo& product);
    // The completion handed to the purchase service: it keeps the card, never the shop.
    std::function<void()> completion();

    loom::RefPtr<SpriteButton> pieceButton;
    loom::RefPtr<SpriteButton> priceButton;
};
