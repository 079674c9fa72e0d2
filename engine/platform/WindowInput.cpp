/*
 * Translates window events into engine calls, with a few flags deciding what gets through. A press
 * opens a touch, and moves and releases count only while it is open. Minimised and focus states
 * combine into `away`, and only a change of that combined state reaches the application. Touches
 * go into the Director's queue and are not handled on the spot.
 */
#include "engine/platform/WindowInput.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/TouchInput.h"

namespace loom {

namespace {
// The mouse is one finger.
const int kFinger = 0;

void queueTouch(TouchEvent::Phase phase, const Vec2& point) {
    Director::getInstance()->getTouchInput()->queue(phase, kFinger, point);
}
}  // namespace

// Without a GL view there is no scale to apply, and the window position is passed on as it is.
Vec2 WindowInput::designPoint(float x, float y) const {
    GLView* view = Director::getInstance()->getGLView();
    return view ? view->frameToDesign(Vec2(x, y)) : Vec2(x, y);
}

void WindowInput::mouseDown(float x, float y) {
    if (away()) return;
    lastPoint_ = designPoint(x, y);
    fingerDown_ = true;
    queueTouch(TouchEvent::Phase::Began, lastPoint_);
}

void WindowInput::mouseMoved(float x, float y) {
    if (!fingerDown_) return;
    lastPoint_ = designPoint(x, y);
    queueTouch(TouchEvent::Phase::Moved, lastPoint_);
}

void WindowInput::mouseUp(float x, float y) {
    // After a cancel the real release still arrives; it is dropped here, so a touch ends once, as
    // either Ended or Cancelled.
    if (!fingerDown_) return;
    fingerDown_ = false;
    lastPoint_ = designPoint(x, y);
    queueTouch(TouchEvent::Phase::Ended, lastPoint_);
}

void WindowInput::backKey(bool pressed) {
    if (away()) return;
    TouchInput* input = Director::getInstance()->getTouchInput();
    if (pressed)
        input->keyPressed(KeyCode::Back);
    else
        input->keyReleased(KeyCode::Back);
}

void WindowInput::resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    GLView* view = Director::getInstance()->getGLView();
    // The frame size is held in floats, so it is rounded before comparing: 799.6 counts as 800,
    // and a repeated report changes nothing.
    if (view && std::lround(view->getFrameSize().width) == width &&
        std::lround(view->getFrameSize().height) == height)
        return;
    if (Application* application = Application::getInstance())
        application->screenSizeChanged(width, height);
    else if (view)
        view->setFrameSize(float(width), float(height));
}

void WindowInput::setMinimised(bool minimised) {
    // The old state is read before the flag changes. Minimising a window that then loses focus
    // goes to the background once, and it returns only when both are undone.
    const bool wasAway = away();
    minimised_ = minimised;
    awayChanged(wasAway);
}

void WindowInput::setFocused(bool focused) {
    const bool wasAway = away();
    focused_ = focused;
    awayChanged(wasAway);
}

// A finger still down when the window goes away is lifted off nowhere: the touch is cancelled.
void WindowInput::awayChanged(bool wasAway) {
    if (wasAway == away()) return;
    Application* application = Application::getInstance();
    if (away()) {
        if (fingerDown_) {
            // `lastPoint_` is used because a loss of focus brings no pointer position of its own.
            fingerDown_ = false;
            queueTouch(TouchEvent::Phase::Cancelled, lastPoint_);
        }
        if (application) application->didEnterBackground();
    } else {
        if (application) application->willEnterForeground();
        redrawWanted_ = true;
    }
}

// Reading clears the request, so several exposures between two calls cost one redraw.
bool WindowInput::takeRedraw() {
    const bool wanted = redrawWanted_;
    redrawWanted_ = false;
    return wanted;
}

}  // namespace loom
