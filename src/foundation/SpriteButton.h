#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

namespace loom {
class Event;
class Touch;
}  // namespace loom

// Every tappable element of the game: a picture that shrinks while pressed, takes a release a
// little outside its edge, ignores a second click within 0.2 s, plays the click sound and calls
// onClick with its user object. Tabs, switches and check boxes build on it; every screen uses it.
class SpriteButton : public loom::Node {
public:
    // A click within this many hundredths of a second of the last one is ignored.
    static constexpr int kRepeatGuard = 20;
    static constexpr const char* kClickSound = "sound/game/button_click.mp3";
    static constexpr float kPressedScale = 0.9f;
    // Share of the picture's size added on every side of the area that takes a release.
    static constexpr double kReleaseMargin = 0.2;

    // Null when there is no picture or the node cannot be set up.
    static SpriteButton* create(loom::Node* picture, bool enabled, bool noScale = false, int type = 0,
                                bool noTint = false);
    // A bare button; the caller completes it with initWithParams.
    static SpriteButton* create();
    ~SpriteButton() override;
    const char* typeName() const override { return "SpriteButton"; }

    bool initWithParams(loom::Node* picture, bool enabled, bool noScale, int type, bool noTint);

    virtual bool onTouchBegan(loom::Touch* touch, loom::Event* event);
    virtual void onTouchEnded(loom::Touch* touch, loom::Event* event);
    // An accepted click.
    virtual void touchEvent();

    void setEnabled(bool enabled);
    bool isEnabled() const { return buttonEnabled; }
    // A button that is not repeatable disables itself after its first click.
    void setRepeatable(bool flag) { repeatable = flag; }
    bool isRepeatable() const { return repeatable; }
    bool isPressed() const { return pressed; }
    int getButtonType() const { return buttonType; }

    // A caption of the key's text in the style, within the picture less the side margins; y from
    // the centre. It is the holder's child tagged 0.
    void setTextBox(const std::string& styleName, int fontSize, const std::string& textKey, int left, int y,
                    int right);
    // Shows another key's text in the caption, when there is one.
    void setTextCode(const std::string& textKey);
    // Swaps the picture; size, caption and icons stay.
    void changeTextrue(loom::Node* picture);
    // x counts from the button's left edge, y from its centre.
    void addIcon(loom::Node* icon, float x, float y);
    // An overlay on the button itself, tagged 1.
    void setSelected(loom::Node* overlay);
    void setUnSelected();
    loom::Node* getSheet() const { return sheet.get(); }
    loom::Node* getSheetHolder() const { return sheetHolder.get(); }

    // Called with the user object (null when none).
    std::function<void(loom::Ref*)> onClick;
    std::function<void(loom::Ref*)> onTouchOutside;

protected:
    // Greys the holder as a disabled button looks.
    void tintDisabled();
    void callWithUserObject(const std::function<void(loom::Ref*)>& callback);
    loom::Size2 pictureSize() const;

    bool pressed = false;
    loom::Vec2 touchStart;
    int lastClickTime = 0;
    bool noScale = false;
    bool buttonEnabled = true;
    bool noTint = false;
    bool repeatable = true;
    int buttonType = 0;
    loom::RefPtr<loom::Node> sheet;
    loom::RefPtr<loom::Node> sheetHolder;

private:
    void listenToTouches();
    void letGo();
    void playClickSound();

    loom::RefPtr<loom::TouchOneListener> touchListener;
};
