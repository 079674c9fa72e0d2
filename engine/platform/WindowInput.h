#pragma once

#include "engine/core/Types.h"

namespace loom {

// Turns what a desktop window reports into what the engine hears from a phone: the mouse is the
// finger (press, drag and release become touch began, moved and ended at the design point under
// the pointer, queued for the next frame), Escape and Backspace are the back key, a new window
// size is a screen-size change, minimising or losing focus sends the game to the background and
// getting both back brings it to the foreground, and closing the window asks the host to stop.
// Window positions are in the GL view's frame units (y down). Knows nothing of SDL, so the rules
// are tested without a display; window/SdlWindow feeds it.
class WindowInput {
public:
    void mouseDown(float x, float y);
    void mouseMoved(float x, float y);
    void mouseUp(float x, float y);
    void backKey(bool pressed);
    void resized(int width, int height);
    void setMinimised(bool minimised);
    void setFocused(bool focused);
    // The window's contents were lost (uncovered after being hidden): draw the screen again.
    void exposed() { redrawWanted_ = true; }
    void closeRequested() { closed_ = true; }

    // The game is in the background: the host runs no frames until it comes back.
    bool away() const { return minimised_ || !focused_; }
    bool closed() const { return closed_; }
    bool fingerDown() const { return fingerDown_; }
    // True once after `exposed`.
    bool takeRedraw();

private:
    Vec2 designPoint(float x, float y) const;
    void awayChanged(bool wasAway);

    bool fingerDown_ = false;
    Vec2 lastPoint_;
    bool minimised_ = false;
    bool focused_ = true;
    bool closed_ = false;
    bool redrawWanted_ = false;
};

}  // namespace loom
