/*
 * Keeps an on/off state and shows it as frame 1 or frame 0 of a SpriteAnimation used as the
 * button's picture. A click flips the state and frame first, then hands over to the base class for
 * the sound and onClick.
 */
#include "foundation/SpriteToggleButton.h"

SpriteToggleButton* SpriteToggleButton::create(SpriteAnimation* animation, bool state) {
    auto* button = new (std::nothrow) SpriteToggleButton();
    const bool ready = button && button->init() && button->initWithParams(animation, true, false, 0, false);
    // Set without redrawing; onEnter shows the matching frame.
    if (ready) button->toggleState = state;
    return loom::finishCreate(button, ready);
}

SpriteAnimation* SpriteToggleButton::animation() const {
    return dynamic_cast<SpriteAnimation*>(sheet.get());
}

void SpriteToggleButton::onEnter() {
    SpriteButton::onEnter();
    updateDisplay();
}

void SpriteToggleButton::updateDisplay() {
    // After changeTextrue the picture may not be an animation; then only the state is kept.
    if (SpriteAnimation* frames = animation()) frames->changeFrame(toggleState ? 1 : 0);
}

void SpriteToggleButton::touchEvent() {
    toggleState = !toggleState;
    updateDisplay();
    SpriteButton::touchEvent();
}

void SpriteToggleButton::setToggleState(bool state) {
    toggleState = state;
    updateDisplay();
}
