/*
 * Runs a dialog from entering the scene to its removal. init builds the dim and the content;
 * onEnter registers the listeners, shrinks the art if asked and starts the slide, which ends in
 * openingFinished and the subclass's onInit. onClose stops that work, announces the close and
 * starts a second timer, after which closingFinished calls the callback and removes the popup. The
 * closing flag, shared by these steps, keeps a closing popup from opening or closing again. The
 * optional wand counter runs beside them on the popup's per-frame update.
 */
#include "core/BasePopup.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/PopupFit.h"
#include "core/UserInfo.h"
#include "core/WandTimerRule.h"
#include "engine/Engine.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"

namespace {
// The popup sends the first of these events and listens for the other two.
const char* const kClosePopupEvent = "close_popup";
const char* const kResizeEvent = "update_resize";
const char* const kUserInfoEvent = "update_userinfo";
}  // namespace

// The listeners' lambdas hold a raw pointer to this popup, so they must leave the dispatcher
// before it is gone.
BasePopup::~BasePopup() {
    if (loom::Director* director = loom::Director::peekInstance())
        director->getEventDispatcher()->removeListenersForTarget(this, true);
}

bool BasePopup::init(int offsetY, bool fit, TweenType tween, float opacity, bool tapCloses) {
    if (!loom::Layer::init()) return false;
    popupReady = false;
    // Set again by each init, so a popup that must not close on the back key clears it after
    // calling this.
    backClosable = true;
    closing = false;
    wandClock = 0;
    result = Result();
    contentOffsetY = offsetY;
    fitToScreen = fit;
    tweenType = tween;
    // The clamp keeps the alpha below within a byte: 0.5 gives 127, and 1 gives 255.
    dimOpacity = std::clamp(opacity, 0.0f, 1.0f);
    closeOnTouch = tapCloses;
    wandWidget = nullptr;
    wandTimerText = nullptr;

    dimLayer = loom::ColorLayer::create(loom::Rgba8(0, 0, 0, static_cast<uint8_t>(dimOpacity * 255)));
    content = loom::Node::create();
    if (!dimLayer || !content) return false;
    // dimTag is read here, so a subclass that wants another tag has to set it before calling init.
    addChild(dimLayer.get(), 0, dimTag);
    addChild(content.get());
    return true;
}

void BasePopup::onEnter() {
    loom::Layer::onEnter();
    listenWhileShown();
    // A closing popup that enters again gets its listeners but must not slide in a second time.
    if (closing) return;
    // The fit comes before the opening because it can change contentOffsetY, from which the
    // resting place is worked out.
    if (fitToScreen) applyFit();
    startOpening();
}

// The listeners are created once and registered only while they are not, so entering again never
// doubles them.
void BasePopup::listenWhileShown() {
    loom::EventDispatcher* dispatcher = getEventDispatcher();
    if (!touchListener) {
        touchListener = loom::TouchOneListener::create();
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](loom::Touch* touch, loom::Event* event) {
            return onTouchBegan(touch, event);
        };
        touchListener->onTouchEnded = [this](loom::Touch* touch, loom::Event* event) {
            onTouchEnded(touch, event);
        };
    }
    if (!resizeListener)
        resizeListener =
            loom::CustomListener::create(kResizeEvent, [this](loom::CustomEvent*) { updateResize(); });
    if (!touchListener->isRegistered())
        dispatcher->addListenerWithSceneGraphPriority(touchListener.get(), this);
    if (!resizeListener->isRegistered())
        dispatcher->addListenerWithSceneGraphPriority(resizeListener.get(), this);
}

loom::Size2 BasePopup::screenSize() const {
    return dimLayer ? dimLayer->getContentSize() : getContentSize();
}

// A 720 x 1280 dim with an offset of 40 puts the content at (360, 600).
loom::Vec2 BasePopup::restingPosition() const {
    const loom::Size2 screen = screenSize();
    return {screen.width / 2, screen.height / 2 - static_cast<float>(contentOffsetY)};
}

// Measures the popup's own content size, not the content node's, so a subclass has to set that
// size before the popup enters the scene.
void BasePopup::applyFit() {
    const loom::Size2& size = getContentSize();
    const float scale =
        PopupFit::scaleFor(size.width, size.height, contentOffsetY, GameConfig::getInstance()->isLandscape());
    if (scale >= 1) return;
    content->setScale(scale);
    contentOffsetY = PopupFit::shrunkOffset(scale, contentOffsetY);
}

void BasePopup::startOpening() {
    const loom::Size2 screen = screenSize();
    const loom::Vec2 rest = restingPosition();
    const float x = rest.x;
    // Without a slide the opening ends at once, so onInit runs inside onEnter.
    if (tweenType != TWEEN_DROP && tweenType != TWEEN_RISE) {
        content->setPosition(rest);
        openingFinished();
        return;
    }
    // Overshoot past the resting place, bounce back, settle.
    const float side = tweenType == TWEEN_DROP ? 1.0f : -1.0f;
    // On a screen 1280 high with no offset, a drop starts at 1920, goes down to 630, back up to
    // 645 and rests at 640; a rise starts at -640 and passes 650 and 635.
    content->setPosition(x, tweenType == TWEEN_DROP ? 1.5f * screen.height : -0.5f * screen.height);
    content->runAction(loom::Sequence::create(loom::MoveTo::create(kDropTime, {x, rest.y - side * 10}),
                                              loom::MoveTo::create(kSettleTime, {x, rest.y + side * 5}),
                                              loom::MoveTo::create(kRestTime, rest)));
    // The popup's own timer ends the opening, so it goes with the popup and never outlives it.
    runAction(loom::Sequence::create(loom::Delay::create(kDropTime + kSettleTime + kRestTime),
                                     loom::Call::create([this] { openingFinished(); })));
}

// A popup closed during its slide never becomes ready, and its onInit never runs.
void BasePopup::openingFinished() {
    if (closing) return;
    // Ready first: a subclass's onInit need not call the base for the back key to work.
    popupReady = true;
    onInit();
}

void BasePopup::onClose() {
    if (closing) return;
    // Set before the event goes out, so a listener that calls onClose again changes nothing.
    closing = true;
    stopOwnWork();
    int tag = getTag();
    // The event carries a pointer to a local variable; a listener that needs the tag later must
    // copy the number.
    getEventDispatcher()->dispatchCustomEvent(kClosePopupEvent, &tag);
    startClosing();
}

// Has to run before startClosing, whose timer and slide are actions too and would be stopped with
// the rest. It also ends an opening still under way.
void BasePopup::stopOwnWork() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (content) content->stopAllActions();
}

// Without a slide the art stays where it is until the timer runs out; the callback waits
// kCloseTime in either case.
void BasePopup::startClosing() {
    if (content && (tweenType == TWEEN_DROP || tweenType == TWEEN_RISE)) fadeContentOut();
    runAction(loom::Sequence::create(loom::Delay::create(kCloseTime),
                                     loom::Call::create([this] { closingFinished(); })));
}

void BasePopup::fadeContentOut() {
    const loom::Size2 screen = screenSize();
    // A rising popup leaves upwards, a dropping one falls away.
    const float y = tweenType == TWEEN_RISE ? 1.5f * screen.height : -0.5f * screen.height;
    // The fade acts on the content node alone, so every node below it must pass the opacity on.
    // The walk uses its own list instead of recursion and reaches nested children as well.
    std::vector<loom::Node*> pending{content.get()};
    while (!pending.empty()) {
        loom::Node* node = pending.back();
        pending.pop_back();
        node->setCascadeOpacityEnabled(true);
        for (loom::Node* child : node->getChildren()) pending.push_back(child);
    }
    content->runAction(loom::Spawn::create(loom::MoveTo::create(kCloseTime, {screen.width / 2, y}),
                                           loom::FadeOut::create(kCloseTime)));
}

void BasePopup::closingFinished() {
    // The callback may show other popups or change the scene; keep this one alive through it.
    loom::RefPtr<BasePopup> self(this);
    if (closeCallback) {
        // Runs a copy, so a callback that replaces or clears closeCallback does not destroy the
        // function being executed.
        auto callback = closeCallback;
        callback(result);
    }
    // Comes after the callback, which therefore still finds the popup in the scene unless it
    // removes it itself.
    CommonUtil::safeRemoveChild(this, true);
}

void BasePopup::updateResize() {
    const GameConfig* config = GameConfig::getInstance();
    // The dim is resized first because restingPosition reads the screen size from it.
    if (dimLayer)
        dimLayer->setContentSize(static_cast<float>(config->contentWidth),
                                 static_cast<float>(config->contentHeight));
    // The art is placed with the offset it had; the fit may shrink that offset for the next time.
    if (content) {
        content->setPosition(restingPosition());
        if (fitToScreen) applyFit();
    }
    if (wandWidget) wandWidget->setPosition(wandPosition());
}

bool BasePopup::onTouchBegan(loom::Touch* touch, loom::Event*) {
    if (!dimLayer) return false;
    // The bounding box is in the coordinates of the dim's parent, this popup, so the touch is
    // converted to the same space.
    if (!dimLayer->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) return false;
    touchStarted = true;
    return true;
}

// Only the dim's bounds were checked, so a tap on the art closes the popup too, even while it is
// still sliding in.
void BasePopup::onTouchEnded(loom::Touch*, loom::Event*) {
    if (closeOnTouch && touchStarted) onClose();
}

void BasePopup::addContent(loom::Node* element, int x, int y, int z) {
    if (!element || !content) return;
    element->setPosition(static_cast<float>(x), static_cast<float>(y));
    content->addChild(element, z);
}

void BasePopup::addContent(loom::Node* element, int x, int y, loom::Node* parent, int z) {
    if (!element || !parent) return;
    element->setPosition(static_cast<float>(x), static_cast<float>(y));
    parent->addChild(element, z);
}

void BasePopup::addContent(loom::RenderTexture* texture, int x, int y) {
    addContent(texture, x, y, 0);
}

void BasePopup::repositionTag(int tag, int x, int y) {
    if (loom::Node* child = content ? content->getChildByTag(tag) : nullptr)
        child->setPosition(static_cast<float>(x), static_cast<float>(y));
}

void BasePopup::resizeTag(int tag, int w, int h) {
    if (loom::Node* child = content ? content->getChildByTag(tag) : nullptr)
        CommonUtil::scaleImage(child, static_cast<float>(w), static_cast<float>(h));
}

void BasePopup::visibleTag(int tag, bool visible) {
    if (loom::Node* child = content ? content->getChildByTag(tag) : nullptr) child->setVisible(visible);
}

// ---------------------------------------------------------------------------------- wand widget

loom::Vec2 BasePopup::wandPosition() const {
    // With a content height of 1280 and a top inset of 40 the widget sits at y 1203.
    const GameConfig* config = GameConfig::getInstance();
    return {static_cast<float>(kWandX),
            static_cast<float>(config->contentHeight - config->topInset - kWandBelowTop)};
}

void BasePopup::createUserWand() {
    // Updates stop here and start again below only if a countdown is running, so a full or
    // unlimited count costs no work per frame.
    unscheduleUpdate();
    if (wandWidget) CommonUtil::safeRemoveChild(wandWidget.get(), true);
    wandTimerText = nullptr;
    wandWidget = loom::Node::create();
    if (!wandWidget) return;
    wandWidget->setPosition(wandPosition());
    addChild(wandWidget.get());

    if (loom::Sprite* background = ImageManager::getSprite("images/panels/cbg.png")) {
        wandWidget->setContentSize(background->getContentSize());
        wandWidget->addChild(background);
    }
    const UserInfo& user = *UserInfo::getInstance();
    const WandTimerRule::View view = WandTimerRule::of(WandTimerRule::current());
    addWandPicture("images/panels/icon_wand.png", -79, true);
    // Lies at the same spot as the wand picture and covers it while wands are unlimited; the
    // number is hidden then.
    addWandPicture("images/panels/icon_unlimited.png", -79, view.unlimited);
    wandTimerText = TextBox::create(75, 45, "common_txt_001", 28, TEXT_CENTER);
    if (wandTimerText) {
        wandTimerText->setPosition(-2, -2);
        wandWidget->addChild(wandTimerText.get());
    }
    if (TextBox* count = TextBox::create(40, 45, "common_txt_003", 30, TEXT_CENTER)) {
        count->setText(StringUtil::getItoS(user.brush));
        count->setPosition(-79, -2);
        count->setVisible(!view.unlimited);
        wandWidget->addChild(count);
    }
    refreshWandTimer();
    // Cleared only when no returned wand is waiting to be shown. A rebuild caused by a player
    // change keeps the flag, so update does not build the widget once more.
    if (!WandTimerRule::wandCameBack(user.brushTime)) wandRefillShown = false;
    if (view.counting) scheduleUpdate();
    listenForPlayerChanges();
}

// The count is read when the widget is built; a refresh, a gift or a purchase that changes the
// wands while the popup is open builds it again.
void BasePopup::listenForPlayerChanges() {
    if (!userInfoListener)
        userInfoListener = loom::CustomListener::create(kUserInfoEvent, [this](loom::CustomEvent*) {
            // A closing popup keeps the widget it has.
            if (wandWidget && !closing) createUserWand();
        });
    if (!userInfoListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(userInfoListener.get(), this);
}

void BasePopup::addWandPicture(const char* path, float x, bool visible) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setPosition(x, 0);
    picture->setVisible(visible);
    wandWidget->addChild(picture);
}

// The text is worked out afresh from the current wand state each time, so late or skipped
// refreshes add no error.
void BasePopup::refreshWandTimer() {
    if (wandTimerText)
        wandTimerText->setText(WandTimerRule::timerText(WandTimerRule::of(WandTimerRule::current())));
}

void BasePopup::update(float dt) {
    if (!wandWidget) return;
    wandClock += dt;
    if (wandClock > kWandRefreshSeconds) {
        // Subtracting keeps the remainder: at 0.52 s the text is refreshed and 0.02 s counts
        // towards the next refresh.
        wandClock -= kWandRefreshSeconds;
        refreshWandTimer();
    }
    // Checked every frame, not just at each text refresh, so a returned wand shows without delay.
    if (!WandTimerRule::wandCameBack(UserInfo::getInstance()->brushTime)) {
        wandRefillShown = false;
        return;
    }
    if (wandRefillShown) return;
    // Show the wand that came back once, not again every frame until the clock moves on.
    createUserWand();
    // Set after the rebuild because createUserWand may clear it.
    wandRefillShown = true;
}
