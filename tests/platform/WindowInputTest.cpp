/*
 * Feeds window events by hand to a WindowInput and checks what comes out at the touch and key
 * listeners and at the application. The listeners set up for each test append to one list in the
 * order they are called, and phases() reduces that list to its labels for comparison. Mouse events
 * wait in the input until frame() runs the main loop, so a test has to call it before reading
 * them, while back key, size and focus changes are checked with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingApplication.h"
#include "engine/Engine.h"
#include "engine/platform/WindowInput.h"
#include "support/TestEnvironment.h"

namespace {

// One listener call. Key entries carry their code inside the text and leave the position at its
// default, so touches and keys share one ordered list.
struct Heard {
    std::string what;
    loom::Vec2 at;
};

// A window of 320 x 568 showing the 640 x 1136 design: half a design point per window unit.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Director* director = loom::Director::getInstance();
        loom::GLView* view = loom::GLView::create("window", loom::Size2(320, 568));
        // Both axes scale by two (640 / 320 and 1136 / 568), so ShowAll fits exactly with no bars,
        // and the expected points need no offset.
        view->setDesignResolutionSize(640, 1136, loom::ResolutionPolicy::ShowAll);
        director->setGLView(view);
        director->runWithScene(loom::Scene::create());
        auto* touches = loom::TouchOneListener::create();
        touches->onTouchBegan = [this](loom::Touch* t, loom::Event*) {
            heard.push_back({"began", t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](loom::Touch* t, loom::Event*) {
            heard.push_back({"moved", t->getLocation()});
        };
        touches->onTouchEnded = [this](loom::Touch* t, loom::Event*) {
            heard.push_back({"ended", t->getLocation()});
        };
        touches->onTouchCancelled = [this](loom::Touch* t, loom::Event*) {
            heard.push_back({"cancelled", t->getLocation()});
        };
        director->getEventDispatcher()->addListenerWithFixedPriority(touches, 1);
        auto* keys = loom::KeyboardListener::create();
        keys->onKeyPressed = [this](loom::KeyCode code, loom::Event*) {
            heard.push_back({"key down " + std::to_string(int(code)), {}});
        };
        keys->onKeyReleased = [this](loom::KeyCode code, loom::Event*) {
            heard.push_back({"key up " + std::to_string(int(code)), {}});
        };
        director->getEventDispatcher()->addListenerWithFixedPriority(keys, 1);
    }
    static void frame() { loom::Director::getInstance()->mainLoop(1.0 / 60); }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the application and input and outlives both.
    TestEnvironment env;
    RecordingApplication application;
    loom::WindowInput input;
    std::vector<Heard> heard;
};

TEST_F(WindowInputTest, ThePressedMouseIsAFingerAtTheDesignPointUnderIt) {
    input.mouseMoved(10, 10);  // no button held: nobody hears it
    input.mouseDown(160, 284);
    input.mouseMoved(200, 284);
    // Two moves within one frame stay two events; the expected list below has "moved" twice.
    input.mouseMoved(240, 300);
    EXPECT_TRUE(heard.empty()) << "window input waits for the next frame";
    frame();
    input.mouseUp(240, 568);
    input.mouseUp(240, 568);  // a second release has no finger left to lift
    frame();
    ASSERT_EQ(phases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // Window y counts down from the top and design y counts up from the bottom: (160, 284) becomes
    // x = 160 * 2 = 320 and y = 1136 - 284 * 2 = 568.
    EXPECT_FLOAT_EQ(heard[0].at.x, 320);
    EXPECT_FLOAT_EQ(heard[0].at.y, 568);
    EXPECT_FLOAT_EQ(heard[1].at.x, 400);
    EXPECT_FLOAT_EQ(heard[2].at.y, 1136 - 600);
    // Window y 568 is the bottom edge, so it lands on design y 0.
    EXPECT_FLOAT_EQ(heard[3].at.y, 0);
    EXPECT_FALSE(input.fingerDown());
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreTheBackKey) {
    input.backKey(true);
    input.backKey(false);
    // No frame() comes first: key events reach the listeners during the call itself, unlike the
    // mouse.
    EXPECT_EQ(phases(), (std::vector<std::string>{"key down 6", "key up 6"}));
}

TEST_F(WindowInputTest, ANewWindowSizeIsAScreenSizeChangeOnce) {
    input.resized(320, 568);  // the size it has
    input.resized(400, 600);
    input.resized(400, 600);
    // A zero width is dropped without a call, and the 600x400 after it is still reported.
    input.resized(0, 600);
    input.resized(600, 400);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"size 400x600", "size 600x400"}));
}

TEST_F(WindowInputTest, MinimisingOrLosingFocusIsOneTripToTheBackground) {
    const struct {
        const char* name;
        std::function<void(loom::WindowInput&)> event;
        bool away;
        // The whole record of calls so far, not just this step's, because all steps share one
        // input and one application. Their order therefore matters.
        std::vector<std::string> calls;
    } steps[] = {
        {"focus lost", [](loom::WindowInput& w) { w.setFocused(false); }, true, {"background"}},
        {"then minimised", [](loom::WindowInput& w) { w.setMinimised(true); }, true, {"background"}},
        {"restored, still without focus",
         [](loom::WindowInput& w) { w.setMinimised(false); },
         true,
         {"background"}},
        {"focus back", [](loom::WindowInput& w) { w.setFocused(true); }, false, {"background", "foreground"}},
        {"focus again",
         [](loom::WindowInput& w) { w.setFocused(true); },
         false,
         {"background", "foreground"}},
        {"minimised",
         [](loom::WindowInput& w) { w.setMinimised(true); },
         true,
         {"background", "foreground", "background"}},
        {"restored",
         [](loom::WindowInput& w) { w.setMinimised(false); },
         false,
         {"background", "foreground", "background", "foreground"}},
    };
    // Lost focus and minimising are two separate reasons to be away. The first one to arrive sends
    // "background", and "foreground" comes once neither is left, which is why restoring without
    // focus changes nothing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.event(input);
        EXPECT_EQ(input.away(), step.away);
        EXPECT_EQ(application.calls, step.calls);
    }
    EXPECT_TRUE(input.takeRedraw()) << "coming back draws the screen again";
    // Taking the redraw clears it: two returns to the foreground above still leave a single one to
    // take.
    EXPECT_FALSE(input.takeRedraw());
}

TEST_F(WindowInputTest, AFingerDownWhenTheWindowGoesAwayIsCancelledAndNothingIsHeardWhileAway) {
    input.mouseDown(100, 100);
    input.setFocused(false);
    input.mouseMoved(120, 100);
    input.mouseDown(130, 100);
    input.backKey(false);
    // The press was still waiting for a frame when focus went, yet it is heard as "began" before
    // its "cancelled", so listeners get a complete touch. The move, press and key release made
    // while away are dropped, not kept for this frame.
    frame();
    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(WindowInputTest, ClosingAsksTheHostToStop) {
    EXPECT_FALSE(input.closed());
    input.closeRequested();
    EXPECT_TRUE(input.closed());
    EXPECT_TRUE(application.calls.empty()) << "the host sends the game away itself, as at any stop";
}

}  // namespace
