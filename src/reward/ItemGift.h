#pragma once

#include <rapidjson/document.h>

#include <string>

#include "core/BasePopup.h"
#include "core/PopupType.h"

class SpriteButton;
class TextBox;

// The gift popup, of two kinds: an operator gift (POPUP_ADMIN_GIFT) named by the gift index the
// player state listed, and the welcome-back gift (POPUP_WELCOME_BACK). It fetches the gift when it
// enters, shows its picture, title and text, and Receive claims it; gold and jigsaw pieces fly to
// their counters before the player state is reloaded. Opened by the map's popup sequence.
class ItemGift : public BasePopup {
public:
    static constexpr int kWidth = 616;
    static constexpr int kHeight = 555;
    static constexpr const char* kFlightName = "gift_flight";
    static constexpr const char* kRewardName = "gift_reward";

    static ItemGift* create(POPUP_TYPE type, const std::string& giftIdx);
    virtual bool initWithParams(POPUP_TYPE type, const std::string& giftIdx);
    const char* typeName() const override { return "ItemGift"; }
    void onEnter() override;
    void onClose() override;

    void requestAdminGift();
    void requestWelcomeBack();
    void createAdminGift(bool ok, const rapidjson::Document& reply);
    void createWelcomeBack(bool ok, const rapidjson::Document& reply);
    void createContent();
    // A new node with the reward's picture.
    static loom::Node* getItem(int category, int subcategory, int amount);
    void onReceiveAdminGift();
    void onReceiveWelcomeGift();
    void onReceiveCompleted(bool ok, const rapidjson::Document& reply);
    void onMoveComplete();

    SpriteButton* getReceiveButton() const { return receiveButton.get(); }
    TextBox* getTitleText() const { return titleText.get(); }
    TextBox* getDescriptionText() const { return descriptionText.get(); }

    loom::RefPtr<TextBox> titleText;
    loom::RefPtr<SpriteButton> receiveButton;
    loom::RefPtr<TextBox> descriptionText;
    std::string giftIdx;
    POPUP_TYPE popupType = POPUP_ADMIN_GIFT;

protected:
    ItemGift() = default;

private:
    // The gift object of an answer that can be shown, else null.
    static const rapidjson::Value* shownGift(bool ok, const rapidjson::Document& reply);
    bool takeGiftAnswer();
    void addMascot(const char* path);
    void addReward(const rapidjson::Value& gift);
    void sendClaim(const char* command, bool withIndex);
    void flyToCounter(int category);
    void reloadPlayerState();

    bool asked = false;
    bool giftAnswered = false;
    bool claimSent = false;
    bool claimAnswered = false;
    // The server has granted the gift; the counters still wait for the reloaded state.
    bool reloadOwed = false;
};
