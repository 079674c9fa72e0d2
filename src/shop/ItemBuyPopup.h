#pragma once

#include "core/BasePopup.h"

namespace loom {
class CustomListener;
}  // namespace loom
struct PaymentInfo;
class PopupLink;

// Sells one in-stage item kind for gold: its single and triple pack side by side, each with a gold
// price, and the gold the player holds, which follows "update_userinfo" while the popup is open.
// The item bar opens it for an item the player has none of; a purchase that goes through closes
// it with Result::confirmed, the close button with the cleared Result.
class ItemBuyPopup : public BasePopup {
public:
    static constexpr int kWidth = 585;
    static constexpr int kHeight = 438;
    static constexpr float kDimOpacity = 0.4f;

    // Null when the popup cannot be set up or the catalogue has fewer than two packs of the kind.
    static ItemBuyPopup* create(int itemKind);
    ~ItemBuyPopup() override;
    const char* typeName() const override { return "ItemBuyPopup"; }

    virtual bool initWithParams(int itemKind);
    // One pack's card, a new node.
    loom::Node* createItem(PaymentInfo* product);
    // "update_userinfo": the gold label shows the gold held now.
    void onBuyGoldUpdate();
    // A price button; the argument is its user object, the product's key.
    void onGoldBuyHandler(loom::Ref* userObject);
    // The purchase went through.
    void onBuyCallbackHandler();

    TextBox* getGoldLabel() const { return goldLabel.get(); }
    int getItemKind() const { return itemKind; }

private:
    void addFrameAndTitle();
    void addGoldBar();
    void addCloseButton();
    void listenForGold();

    loom::RefPtr<TextBox> goldLabel;
    int itemKind = 0;
    loom::RefPtr<loom::CustomListener> goldListener;
    loom::RefPtr<PopupLink> link;
};
