#pragma once

#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteButton.h"

// A two-frame on/off switch (music and sound effects in the settings popup and the option list).
// A click flips the frame before onClick runs, so the creator reads the new state there.
class SpriteToggleButton : public SpriteButton {
public:
    // Null without an animation.
    static SpriteToggleButton* create(SpriteAnimation* animation, bool state);
    const char* typeName() const override { return "SpriteToggleButton"; }

    void onEnter() override;
    void touchEvent() override;
    // Shows the frame of the current state.
    void updateDisplay();

    bool getToggleState() const { return toggleState; }
    // Puts the switch in a state without a click: no sound, no onClick.
    void setToggleState(bool state);

protected:
    bool toggleState = false;

private:
    SpriteAnimation* animation() const;
};
