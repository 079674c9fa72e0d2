/*
 * Turns a picture node into a button by placing it in a holder and listening for touches on that
 * holder. The holder carries the picture, caption, icons and disabled tint, while the pressed
 * scale and the selection overlay go on the button itself. A touch passes through onTouchBegan,
 * which claims it and sets pressed, then onTouchEnded, which sorts out drags, releases outside and
 * quick repeats before calling touchEvent. Subclasses hook in at touchEvent, whose base version
 * handles one-shot disabling, the sound and onClick. initWithParams must succeed before the button
 * can react to touches.
 */
#include "foundation/SpriteButton.h"

#include <cmath>

#include "core/TimerUtil.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ScrollView.h"
#include "foundation/ColorUtil.h"
#include "foundation/CommonUtil.h"
#include "foundation/SoundManager.h"
#include "foundation/TextBox.h"

namespace {
const uint8_t kDisabledOpacity = 180;
const float kDisabledShade = 0.4f;
const int kCaptionTag = 0;
// The caption keeps clear of the picture's rim.
const double kCaptionWidthShare = 0.9;
const double kCaptionHeightShare = 0.8;
}  // namespace

SpriteButton* SpriteButton::create(loom::Node* picture, bool enabled, bool noScale, int type, bool noTint) {
    auto* button = new (std::nothrow) SpriteButton();
    return loom::finishCreate(
        button, button && button->init() && button->initWithParams(picture, enabled, noScale, type, noTint));
}

SpriteButton* SpriteButton::create() {
    return loom::createAutoreleased<SpriteButton>();
}

SpriteButton::~SpriteButton() {
    // The listener belongs to the holder, which may outlive the button; it must not call back here.
    if (touchListener) {
        touchListener->onTouchBegan = nullptr;
        touchListener->onTouchEnded = nullptr;
        touchListener->onTouchCancelled = nullptr;
    }
    // The director may already be gone when the button dies, so it is peeked at and tested before
    // the dispatcher is used.
    if (loom::Director* director = loom::Director::peekInstance()) {
        loom::EventDispatcher* dispatcher = director->getEventDispatcher();
        if (touchListener) dispatcher->removeListener(touchListener.get());
        dispatcher->removeListenersForTarget(this, false);
    }
}

bool SpriteButton::initWithParams(loom::Node* picture, bool enabled, bool noScaleFlag, int type,
                                  bool noTintFlag) {
    // An existing holder means the button was set up before; a second run would add another holder
    // and listener.
    if (!picture || sheetHolder) return false;
    sheet = picture;
    sheetHolder = loom::Node::create();
    if (!sheetHolder) return false;
    // Cascading on both levels carries the holder's tint and opacity down to the picture and
    // caption, and lets a fade of the whole button reach them too.
    sheetHolder->setCascadeOpacityEnabled(true);
    sheetHolder->setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    addChild(sheetHolder.get());

    const loom::Size2 size = picture->getContentSize();
    setContentSize(size);
    sheetHolder->setContentSize(size);
    sheetHolder->addChild(picture, 0);

    buttonType = type;
    noTint = noTintFlag;
    noScale = noScaleFlag;
    // Has to follow the noTint assignment and the creation of the holder, as setEnabled consults
    // both to decide whether to grey the button.
    setEnabled(enabled);
    listenToTouches();
    return true;
}

void SpriteButton::listenToTouches() {
    touchListener = loom::TouchOneListener::create();
    touchListener->onTouchBegan = [this](loom::Touch* touch, loom::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchEnded = [this](loom::Touch* touch, loom::Event* event) {
        onTouchEnded(touch, event);
    };
    touchListener->onTouchCancelled = [this](loom::Touch*, loom::Event*) { letGo(); };
    // Tying the listener to the holder gives it the holder's place in the drawing order when
    // touches are handed out.
    getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener.get(), sheetHolder.get());
}

loom::Size2 SpriteButton::pictureSize() const {
    // Read from the current picture, so after changeTextrue the touch area follows the new picture
    // although the content size stays.
    return sheet ? sheet->getContentSize() : getContentSize();
}

// ------------------------------------------------------------------------------------ look

void SpriteButton::tintDisabled() {
    sheetHolder->setColor(ColorUtil::getGrayScale(sheetHolder->getColor(), kDisabledShade));
    sheetHolder->setOpacity(kDisabledOpacity);
}

void SpriteButton::setEnabled(bool enabled) {
    // The look changes only when the state does. tintDisabled starts from the holder's present
    // colour, so disabling twice must not shade it twice.
    if (enabled != buttonEnabled && !noTint && sheetHolder) {
        if (enabled) {
            sheetHolder->setColor(loom::Rgb8(255, 255, 255));
            sheetHolder->setOpacity(255);
        } else {
            tintDisabled();
        }
    }
    buttonEnabled = enabled;
}

void SpriteButton::changeTextrue(loom::Node* picture) {
    if (!picture || !sheetHolder) return;
    if (sheet) sheetHolder->removeChild(sheet.get(), true);
    sheet = picture;
    sheetHolder->addChild(picture, 0);
}

void SpriteButton::setTextBox(const std::string& styleName, int fontSize, const std::string& textKey,
                              int left, int y, int right) {
    if (!sheetHolder) return;
    const loom::Size2 size = pictureSize();
    // For a picture 200 wide with margins 20 and 0 the caption gets (200 - 20 - 0) * 0.9 = 162.
    const int width = static_cast<int>((size.width - left - right) * kCaptionWidthShare);
    const int height = static_cast<int>(size.height * kCaptionHeightShare);
    TextBox* caption = TextBox::create(width, height, styleName, fontSize, TEXT_CENTER);
    if (!caption) return;
    caption->setCode(textKey);
    caption->setTag(kCaptionTag);
    caption->setPosition(static_cast<float>(left / 2), static_cast<float>(y));
    sheetHolder->addChild(caption, 1, kCaptionTag);
}

void SpriteButton::setTextCode(const std::string& textKey) {
    if (!sheetHolder) return;
    // The cast leaves a child of another type alone if it is the one found under the tag.
    if (auto* caption = dynamic_cast<TextBox*>(sheetHolder->getChildByTag(kCaptionTag)))
        caption->setCode(textKey);
}

void SpriteButton::addIcon(loom::Node* icon, float x, float y) {
    if (!icon || !sheetHolder) return;
    sheetHolder->addChild(icon, 1);
    // Children are placed from the centre, hence the shift: in a holder 100 wide, x = 10 becomes
    // -40.
    icon->setPosition(x - sheetHolder->getContentSize().width / 2, y);
}

void SpriteButton::setSelected(loom::Node* overlay) {
    if (overlay) addChild(overlay, overlay->getLocalZOrder(), 1);
}

void SpriteButton::setUnSelected() {
    removeChildByTag(1, true);
}

// --------------------------------------------------------------------------------- touches

void SpriteButton::callWithUserObject(const std::function<void(loom::Ref*)>& callback) {
    if (!callback) return;
    // The callback may replace itself, drop the user object or take the button off the screen.
    std::function<void(loom::Ref*)> call = callback;
    loom::RefPtr<loom::Ref> userObject(getUserObject());
    call(userObject.get());
}

bool SpriteButton::onTouchBegan(loom::Touch* touch, loom::Event*) {
    // A disabled or hidden button leaves the touch to others and does not report it as outside.
    if (!buttonEnabled || !CommonUtil::isActuallyVisible(this)) return false;
    // onTouchOutside may drop the last other reference to this button, so one is held until the
    // method returns.
    loom::RefPtr<SpriteButton> keep(this);
    touchStart = touch->getLocation();
    const loom::Vec2 local = convertToNodeSpace(touchStart);
    const loom::Size2 size = pictureSize();
    // The rectangle is centred on the node's origin. A button inside a scroll view must also not
    // be clipped at that point, or parts scrolled out of sight would react.
    if (loom::Rect(-size.width / 2, -size.height / 2, size.width, size.height).containsPoint(local) &&
        !loom::ScrollView::isClippedAway(this, touchStart)) {
        if (!noScale) setScale(kPressedScale);
        pressed = true;
        return true;
    }
    callWithUserObject(onTouchOutside);
    return false;
}

void SpriteButton::onTouchEnded(loom::Touch* touch, loom::Event* event) {
    loom::RefPtr<SpriteButton> keep(this);
    // The scale is restored before the release point is converted below; at 0.9 the same point
    // would come out farther from the centre and the margin would be measured wrongly.
    if (!noScale) setScale(1.0f);
    const loom::Size2 size = pictureSize();
    const loom::Vec2 location = touch->getLocation();
    // Movement of more than half the picture's size on either axis cancels the click, even if the
    // finger is still in the release area: on a picture 100 wide, 51 is a drag and 50 is not.
    if (std::fabs(location.x - touchStart.x) > size.width / 2 ||
        std::fabs(location.y - touchStart.y) > size.height / 2) {
        pressed = false;  // a drag, not a tap
        return;
    }
    if (!pressed) return;

    const loom::Vec2 local = convertToNodeSpace(location);
    const double w = size.width, h = size.height;
    // For w = 100 this gives left = -(20 + 50) = -70 and right = -70 + 1.4 * 100 = 70, so a
    // release up to 20 beyond either edge still counts.
    const double left = -(kReleaseMargin * w + 0.5 * w), bottom = -(kReleaseMargin * h + 0.5 * h);
    const double right = left + (1 + 2 * kReleaseMargin) * w, top = bottom + (1 + 2 * kReleaseMargin) * h;
    const bool inside = local.x >= left && local.x <= right && local.y >= bottom && local.y <= top;
    if (inside && buttonEnabled) {
        // Stops the event from reaching listeners further down once the click is taken.
        if (event) event->stopPropagation();
        TimerUtil* timer = TimerUtil::getInstance();
        // The time is stored just for accepted clicks, so ignored taps do not prolong the guard.
        if (timer->getTimerDiff(lastClickTime) < kRepeatGuard) return;
        lastClickTime = timer->getTimer();
        touchEvent();
    } else {
        callWithUserObject(onTouchOutside);
    }
    pressed = false;
}

// A touch the system took away is no click and no touch outside; the button only looks idle again.
void SpriteButton::letGo() {
    if (!noScale) setScale(1.0f);
    pressed = false;
}

void SpriteButton::touchEvent() {
    loom::RefPtr<SpriteButton> keep(this);
    // The button is disabled before onClick runs, so the callback can bring it back with
    // setEnabled(true). Doing this afterwards would undo that choice.
    if (!repeatable) {
        if (buttonEnabled && !noTint) tintDisabled();
        buttonEnabled = false;
    }
    // A button created with both noScale and noTint is silent; either flag alone keeps the sound.
    if (!(noScale && noTint)) playClickSound();
    callWithUserObject(onClick);
}

void SpriteButton::playClickSound() {
    SoundManager::getInstance()->playSound(kClickSound, false);
}
