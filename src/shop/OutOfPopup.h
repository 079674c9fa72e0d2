#pragma once

#include "core/BasePopup.h"
#include "core/PopupType.h"

namespace loom {
class Ref;
}  // namespace loom
class SpriteButton;
class TextBox;

// The offer shown when the player runs out of something that blocks play. Out of marbles (opened
// by the stage scene) it sells one more chance, three marbles, for gold or money; out of wands
// (opened by the map before a stage) it offers asking friends, one wand for gold or a rewarded
// video, and a full set of wands for gold or money. A success hands back the stage and step it was
// made with, confirmed; the close button hands back a cleared Result.
class OutOfPopup : public BasePopup {
public:
    static constexpr int kFrameTag = 0;
    static constexpr int kMascotTag = 1;

    // Null when the popup cannot be set up.
    static OutOfPopup* create(POPUP_TYPE type, int stage, int step);
    ~OutOfPopup() override;
    const char* typeName() const override { return "OutOfPopup"; }

    using BasePopup::init;
    virtual bool initWithParams(POPUP_TYPE type, int stage, int step);
    void createOutOfBalls();
    void createOutOfWand();
    void updateResize() override;

    // "update_userinfo": the gold shown follows the player's gold.
    void onBuyGoldUpdate();
    // Button handlers; the argument is the button's product key.
    void onGoldBuyHandler(loom::Ref* userObject);
    void onPriceBuyHandler(loom::Ref* userObject);
    void onWatchAdHandler(loom::Ref* userObject);
    void onAskFriendsHandler();
    // A purchase completed or a video earned its wand.
    void onBuyCallbackHandler();

    int getStage() const { return stage; }
    int getStep() const { return step; }
    int getPopupType() const { return popupType; }
    TextBox* getGoldLabel() const { return goldLabel.get(); }
    loom::Node* getContentNode() const { return contentNode.get(); }
    SpriteButton* getAskButton() const { return askButton.get(); }
    SpriteButton* getWatchButton() const { return watchButton.get(); }

private:
    void addGoldLabel(int width, int x, int y);
    void applyWandLayout();
    void listenToGold();
    // Buttons answer only while the offer is open and has not answered yet.
    bool mayAct() const;
    // A purchase or video completion that arrives for this popup: it acts only while the popup is
    // still on screen.
    std::function<void()> completionForSelf();

    int stage = 0;
    int step = 0;
    loom::RefPtr<TextBox> goldLabel;
    int popupType = 0;
    loom::RefPtr<loom::Node> contentNode;
    loom::RefPtr<SpriteButton> askButton;
    loom::RefPtr<SpriteButton> watchButton;
    // Set by the first success, so a second completion or tap sells nothing more.
    bool answered = false;
};
