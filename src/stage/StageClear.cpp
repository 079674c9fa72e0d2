/*
 * Builds a popup of a picture, two texts and an animation that closes itself. init builds the
 * content and plays the sound; the first onEnter starts the animation and a one-shot timer, whose
 * handler calls onClose.
 */
#include "stage/StageClear.h"

#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/TextBox.h"
#include "stage/OverlayArt.h"

namespace {
const char* const kCloseKey = "stage_clear_close";
}  // namespace

StageClear* StageClear::create() {
    auto* popup = new (std::nothrow) StageClear();
    return loom::finishCreate(popup, popup && popup->init());
}

bool StageClear::init() {
    if (!BasePopup::init(0, false, TWEEN_RISE, 0.4f, false)) return false;
    OverlayArt::addPicture(this, "images/stage/img_complete.png", 50, -15);
    OverlayArt::addKeyText(this, 310, 90, "popup_txt_001", 80, "popup_msg_art", 50, -2);
    OverlayArt::addKeyText(this, 310, 80, "popup_txt_001", 50, "popup_msg_completed", 50, -68);
    animation = SpriteAnimation::create("images/stage/ani_completed.png", 206, 429, 250, -1, false, false);
    // Without an animation the popup still shows the picture and texts, and still closes on time.
    if (animation) addContent(animation.get(), -171, 19, 0);
    SoundManager::getInstance()->playSound("sound/stage/stage_clear.mp3", false);
    return true;
}

void StageClear::onEnter() {
    BasePopup::onEnter();
    // The picture plays and times out once, however often the popup enters.
    if (started || isClosing()) return;
    started = true;
    if (animation) animation->runAnimation(1, false, false, 0);
    // The timer alone decides when to close; it does not wait for the animation to end.
    scheduleOnce([this](float elapsed) { onScheduleOnceHandler(elapsed); }, kShowSeconds, kCloseKey);
}

void StageClear::onScheduleOnceHandler(float) {
    onClose();
}
