#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

struct PaymentInfo;
class SpriteButton;

// One product card of the wand and piece shop: a title, its pictures (a wand, the row of wands of
// the "Wand Max +1" card, a heap of pieces) and up to three buttons: a gold price, a money price
// and, on the "1 Wand" card, a rewarded video. Which buttons may be pressed is settled from the
// player's wands when the card is built. A purchase that goes through, or a video that earns
// its wand, runs purchaseDone, which UserBuyPopup binds to its own closing.
class UserBuyItem : public loom::Node {
public:
    static constexpr int kTitleY = 88;
    static constexpr int kWandX = -15;
    static constexpr int kWandY = -2;
    static constexpr int kCountX = 49;
    static constexpr int kCountY = 9;
    static constexpr float kRowWandScale = 0.9f;

    // cardLayout: 1 a square card, 2 a wide one. Null without a product or when the node fails.
    static UserBuyItem* create(int cardLayout, PaymentInfo* product);
    ~UserBuyItem() override;
    const char* typeName() const override { return "UserBuyItem"; }

    using loom::Node::init;
    virtual bool initWithParams(int cardLayout, PaymentInfo* product);
    void createItemContent(PaymentInfo* product);

    // Click handlers; the argument is the button's user object, the product's key.
    void onGoldBuyHandler(loom::Ref* userObject);
    void onPriceBuyHandler(loom::Ref* userObject);
    void onWatchAdHandler(loom::Ref* userObject);
    // The rewarded video ended; a wand only when it earned its reward.
    void onWatchCallback(bool rewarded);
    void onBuyCallbackHandler();

    SpriteButton* getGoldButton() const { return goldButton.get(); }
    SpriteButton* getMoneyButton() const { return moneyButton.get(); }
    SpriteButton* getWatchButton() const { return watchButton.get(); }
    int getCardLayout() const { return cardLayout; }

    std::function<void()> purchaseDone;

private:
    void addTitle(const std::string& text);
    void addCount(const std::string& text);
    void addPicture(const std::string& path, int x, int y, float scale = 1.0f);
    void addWandContent(const PaymentInfo& product);
    void addWandMaxContent();
    void addPieceContent(const PaymentInfo& product);
    void addButtons(const PaymentInfo& product);
    SpriteButton* addButton(const std::string& picture, const std::string& icon, const std::string& caption,
                            int fontSize, int leftMargin, int x, bool enabled, const std::string& productKey);
    // The completion handed to the purchase service and the ads: it keeps the card, never the shop.
    std::function<void()> completion();

    int cardLayout = 0;
    loom::RefPtr<SpriteButton> goldButton;
    loom::RefPtr<SpriteButton> moneyButton;
    loom::RefPtr<SpriteButton> watchButton;
};
