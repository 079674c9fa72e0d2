#pragma once

#include "core/BasePopup.h"

class PopupLink;
class SpriteButton;

// The gold shop: three gold packs in a row, or all six after its "more" button, which resizes the
// panel with a back-out ease (the cards leave during the resize and come back at its end). Opened
// with no close callback by the map's gold button and by every shop or offer whose gold price the
// player cannot pay; a purchase that goes through closes it.
class GoldBuyPopup : public BasePopup {
public:
    static constexpr float kDimOpacity = 0.8f;
    static constexpr int kTitleBarY = 198;
    static constexpr int kAvatarX = -11;
    static constexpr int kAvatarY = -312;
    static constexpr const char* kResizeKey = "gold_shop_resize";

    static GoldBuyPopup* create();
    // Builds the shop and shows it above whatever is open, with no close callback, as every
    // opener does. Null when it could not be built.
    static GoldBuyPopup* open();
    ~GoldBuyPopup() override;
    const char* typeName() const override { return "GoldBuyPopup"; }

    using BasePopup::init;
    bool init() override;
    // The base's relayout for the new screen, then the shop's own.
    void updateResize() override;

    // The more/less button.
    void onChangeExpand();
    // The expanding and the collapsing resize.
    void onChangeAllGold();
    void onChangeTopGold();
    // One frame of the resize.
    void onUpdateResize(float dt);
    // Lays the shop out for its state and the screen, cards included.
    void onChangeResize();
    // A pack was bought: the shop closes.
    void onGlodBuyHandler();

    // The resize's ease and its mirror, on x from 0 to 1.
    static float easeBackOut(float x);
    static float easeBackIn(float x);

    loom::Node* getBackground() const { return background.get(); }
    loom::Node* getItemLayer() const { return itemLayer.get(); }
    loom::Node* getAvatar() const { return avatar.get(); }
    SpriteButton* getMoreButton() const { return moreButton.get(); }
    SpriteButton* getCloseButton() const { return closeButton.get(); }
    loom::Node* getTitleBar() const { return titleBar.get(); }
    bool isExpanded() const { return expanded; }
    bool isResizing() const { return resizing; }
    int getSizeDelta() const { return sizeDelta; }
    int getStartSize() const { return startSize; }

private:
    void buildPanel();
    void buildTitleBar();
    void buildButtons();
    void startResize(int target);
    void setPanelSize(int width, int height);
    void placeCorners();
    void addCards();
    static bool landscape();

    loom::RefPtr<loom::Node> background;
    loom::RefPtr<loom::Node> itemLayer;
    loom::RefPtr<loom::Node> avatar;
    loom::RefPtr<SpriteButton> moreButton;
    loom::RefPtr<SpriteButton> closeButton;
    loom::RefPtr<loom::Node> titleBar;
    float duration = 0;
    float elapsed = 0;
    bool expanded = false;
    int sizeDelta = 0;
    int sizeOffset = 0;
    int startSize = 0;
    // The orientation the running resize started in: it keeps resizing that side.
    bool resizeLandscape = false;
    bool resizing = false;
    loom::RefPtr<PopupLink> link;
};
