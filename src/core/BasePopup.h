#pragma once

#include <functional>

#include "core/Result.h"
#include "core/TweenType.h"
#include "engine/nodes/ColorLayer.h"
#include "foundation/TextBox.h"

namespace loom {
class CustomListener;
class RenderTexture;
class TouchOneListener;
}  // namespace loom

// The base of every dialog: a dimmed full-screen layer that swallows touches, a content node that
// carries the dialog's art (its origin is the screen centre), the opening and closing slides, the
// optional shrink for small screens and close on a tap, and the close callback that receives the
// dialog's Result. Shown through GameManager::showPopup; every popup of the game derives from it.
class BasePopup : public loom::Layer {
public:
    static constexpr int kDimTag = 1000;
    static constexpr float kDropTime = 0.25f;
    static constexpr float kSettleTime = 0.15f;
    static constexpr float kRestTime = 0.10f;
    static constexpr float kCloseTime = 0.15f;
    static constexpr float kWandRefreshSeconds = 0.5f;
    static constexpr int kWandX = 111;
    static constexpr int kWandBelowTop = 37;

    ~BasePopup() override;
    const char* typeName() const override { return "BasePopup"; }

    using loom::Layer::init;
    // Every popup's own set-up calls this first; false when the layer cannot be set up.
    virtual bool init(int contentOffsetY, bool fitToScreen, TweenType tweenType, float dimOpacity,
                      bool closeOnTouch);
    // The "update_resize" reaction: the dim and the art follow the new screen size.
    virtual void updateResize();
    // Starts closing: announces "close_popup", slides out, hands the Result to the callback and
    // removes the popup. Only the first call does anything.
    virtual void onClose();
    // Runs when the opening has finished; the popup is already closable by then.
    virtual void onInit() {}

    // Builds (or builds again) the wand counter at the top left of the screen. It sits on the
    // popup itself, not on the content, so it neither slides nor shrinks with the dialog.
    void createUserWand();

    void onEnter() override;
    // Refreshes the wand countdown while one runs.
    void update(float dt) override;
    bool onTouchBegan(loom::Touch* touch, loom::Event* event) override;
    void onTouchEnded(loom::Touch* touch, loom::Event* event) override;

    loom::Node* getContent() const { return content.get(); }
    // Places the element inside the content (or under the given parent) at (x, y).
    void addContent(loom::Node* element, int x, int y, int z);
    void addContent(loom::Node* element, int x, int y, loom::Node* parent, int z);
    void addContent(loom::RenderTexture* texture, int x, int y);
    // The content's child with the tag: moved, scaled to show w x h points, shown or hidden.
    void repositionTag(int tag, int x, int y);
    void resizeTag(int tag, int w, int h);
    void visibleTag(int tag, bool visible);

    bool isPopupReady() const { return popupReady; }
    bool isBackClosable() const { return backClosable; }
    bool isClosing() const { return closing; }
    TweenType getTweenType() const { return tweenType; }
    int getContentOffsetY() const { return contentOffsetY; }
    loom::ColorLayer* getDimLayer() const { return dimLayer.get(); }
    loom::Node* getWandWidget() const { return wandWidget.get(); }
    TextBox* getWandTimerText() const { return wandTimerText.get(); }

    std::function<void(Result)> closeCallback;
    Result result;

protected:
    // Where the content rests: the dim's centre, contentOffsetY points lower.
    loom::Vec2 restingPosition() const;
    loom::Size2 screenSize() const;

    loom::RefPtr<loom::ColorLayer> dimLayer;
    loom::RefPtr<loom::Node> content;
    TweenType tweenType = TWEEN_NONE;
    float dimOpacity = 0;
    bool closeOnTouch = false;
    int dimTag = kDimTag;
    bool touchStarted = false;
    bool fitToScreen = false;
    int contentOffsetY = 0;
    float wandClock = 0;
    loom::RefPtr<loom::Node> wandWidget;
    loom::RefPtr<TextBox> wandTimerText;
    bool popupReady = false;
    bool backClosable = true;

private:
    void listenWhileShown();
    void applyFit();
    void startOpening();
    void openingFinished();
    void stopOwnWork();
    void startClosing();
    void closingFinished();
    void fadeContentOut();
    loom::Vec2 wandPosition() const;
    void addWandPicture(const char* path, float x, bool visible);
    void refreshWandTimer();
    void listenForPlayerChanges();

    loom::RefPtr<loom::TouchOneListener> touchListener;
    loom::RefPtr<loom::CustomListener> resizeListener;
    loom::RefPtr<loom::CustomListener> userInfoListener;
    bool closing = false;
    // The wand that came back has been shown; wait for the clock to start the next period.
    bool wandRefillShown = false;
};
