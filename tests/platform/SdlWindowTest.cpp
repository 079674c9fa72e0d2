/*
 * Runs SdlWindow on a private X server and checks both what it draws and what the game hears from
 * it. The fixture joins window, renderer and director; its listeners write touches and key
 * releases into one ordered list, while the application records lifecycle calls. Tests mostly
 * queue SDL events and then call frame(), which pumps them through the shared WindowInput and runs
 * one director step. Nothing queued is heard before that pump, so expectations come after it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingApplication.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/platform/WindowInput.h"
#include "engine/platform/window/SdlWindow.h"
#include "engine/render/gles/GlesRenderer.h"
#include "support/SdlEvents.h"
#include "support/TestEnvironment.h"
#include "support/WindowShot.h"
#include "support/XvfbDisplay.h"

namespace {

// A real window on the test's own X server, drawn by the GLES renderer; events go in through
// SDL's queue as the window system's would.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to be running before the window opens. A fatal failure here skips the
        // test body, but TearDown() still runs, which is fine with null pointers.
        ASSERT_TRUE(x.started()) << x.error();
        loom::SdlWindow::Settings settings;
        settings.title = "window test";
        settings.width = 200;
        settings.height = 300;
        std::string error;
        window = loom::SdlWindow::open(settings, &error);
        ASSERT_NE(window, nullptr) << error;
        renderer = loom::GlesRenderer::create(*window, &error);
        ASSERT_NE(renderer, nullptr) << error;
        loom::Director* director = loom::Director::getInstance();
        // Design points at twice the window's units.
        loom::GLView* view = loom::GLView::create("window test", loom::Size2(200, 300));
        // 200x300 fits 400x600 at the same scale, 0.5, both ways, so ShowAll leaves no borders and
        // one window unit is two design points.
        view->setDesignResolutionSize(400, 600, loom::ResolutionPolicy::ShowAll);
        director->setGLView(view);
        director->setRenderer(renderer.get());
        director->runWithScene(loom::Scene::create());
        auto* touches = loom::TouchOneListener::create();
        touches->onTouchBegan = [this](loom::Touch* t, loom::Event*) {
            heard.push_back("began " + where(t));
            return true;
        };
        touches->onTouchMoved = [this](loom::Touch* t, loom::Event*) {
            heard.push_back("moved " + where(t));
        };
        touches->onTouchEnded = [this](loom::Touch* t, loom::Event*) {
            heard.push_back("ended " + where(t));
        };
        director->getEventDispatcher()->addListenerWithFixedPriority(touches, 1);
        auto* keys = loom::KeyboardListener::create();
        keys->onKeyReleased = [this](loom::KeyCode code, loom::Event*) {
            heard.push_back("back key " + std::to_string(int(code)));
        };
        director->getEventDispatcher()->addListenerWithFixedPriority(keys, 1);
        // Whatever the window system said on opening (shown, exposed, focus) is heard first.
        window->pumpEvents(input);
    }
    void TearDown() override {
        // The order matters: the director was given a bare pointer to the renderer, and the
        // renderer was created on the window, so each goes before what it depends on.
        loom::Director::reset();
        renderer.reset();
        window.reset();
    }
    // Design coordinates, cut to whole numbers so that they compare as text.
    static std::string where(loom::Touch* t) {
        return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. The
    // assertion leaves just this helper, so the calling test runs on after a failure.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        push(gktest::mouseButtonEvent(window->windowId(), type, x, y, button));
    }
    void mouseMotion(int x, int y, Uint32 buttons) {
        push(gktest::mouseMotionEvent(window->windowId(), x, y, buttons));
    }
    void key(Uint32 type, SDL_Keycode code) { push(gktest::keyEvent(window->windowId(), type, code)); }
    // Only the notice is queued: the real window is not minimised, closed or otherwise changed by
    // it.
    void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = what;
        push(event);
    }
    // Pumping comes first, so the director step that follows already runs with the new input.
    void frame() {
        window->pumpEvents(input);
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }

    gktest::XvfbDisplay x;  // first in, last out: the window goes before its server
    TestEnvironment env;
    RecordingApplication application;
    std::unique_ptr<loom::SdlWindow> window;
    std::unique_ptr<loom::GlesRenderer> renderer;
    loom::WindowInput input;
    std::vector<std::string> heard;
};

TEST_F(SdlWindowTest, TheWindowShowsWhatTheRendererDraws) {
    EXPECT_EQ(window->width(), 200);
    EXPECT_EQ(window->height(), 300);
    EXPECT_EQ(window->screenFramebuffer(), 0u);
    EXPECT_FALSE(window->rendererName().empty());
    // The lower half of the design area red, the rest black.
    auto* red = loom::ColorLayer::create(loom::Rgba8(255, 0, 0, 255), 400, 300);
    loom::Director::getInstance()->getRunningScene()->addChild(red);
    frame();
    loom::DecodedImage shot;
    ASSERT_TRUE(gktest::shootWindow(window->windowId(), shot));
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 300);
    // Four bytes per pixel, with rows from the top; the 200 is the width asserted above and has to
    // change with it.
    auto at = [&shot](int x, int y) { return &shot.rgba[(std::size_t(y) * 200 + std::size_t(x)) * 4]; };
    EXPECT_GT(at(100, 250)[0], 240);
    EXPECT_LT(at(100, 250)[1], 16);
    EXPECT_LT(at(100, 50)[0], 16);
}

TEST_F(SdlWindowTest, TheLeftButtonIsTheFingerAtTheDesignPoint) {
    // No button is held, so this motion must leave no entry, and neither must the right button
    // below.
    mouseMotion(5, 5, 0);
    mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100);
    mouseMotion(60, 100, SDL_BUTTON_LMASK);
    mouseMotion(70, 110, SDL_BUTTON_LMASK);
    mouseButton(SDL_MOUSEBUTTONUP, 70, 110);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    frame();
    // Window y runs down and design y runs up: (50, 100) becomes 50 * 2 = 100 and (300 - 100) * 2
    // = 400, and (70, 110) becomes 140 and 380.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 100,400", "moved 120,400", "moved 140,380", "ended 140,380"}));
}

TEST_F(SdlWindowTest, EscapeBackspaceAndTheBackButtonAreTheBackKey) {
    // SDLK_a is the counterexample: four keys are pressed and released but only three entries are
    // expected. The listener hears releases only, so each press and release pair gives one.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a}) {
        key(SDL_KEYDOWN, code);
        key(SDL_KEYUP, code);
    }
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"back key 6", "back key 6", "back key 6"}));
}

TEST_F(SdlWindowTest, ResizingTheWindowIsAScreenSizeChange) {
    // This resizes the real window. The X server answers in its own time, so the loop pumps until
    // the application hears of it, giving up after 200 rounds.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->windowId()), 300, 240);
    for (int i = 0; i < 200 && application.calls.empty(); ++i) {
        window->pumpEvents(input, 10);
    }
    // Exactly one call is expected; a repeated notice of the same size would fail here.
    ASSERT_EQ(application.calls, (std::vector<std::string>{"size 300x240"}));
    EXPECT_EQ(window->screenWidth(), 300);
    EXPECT_EQ(window->screenHeight(), 240);
}

TEST_F(SdlWindowTest, MinimisingAndLosingFocusGoToTheBackgroundAndBack) {
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Pumped on its own, so that away() can be checked before the window is restored.
    frame();
    EXPECT_TRUE(input.away());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Three events go through a single pump, and each must still be passed on in order: restoring
    // gives the first "foreground", then losing and regaining focus gives the second pair.
    frame();
    EXPECT_FALSE(input.away());
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(SdlWindowTest, ClosingTheWindowAsksToStop) {
    // Closing is only a request, read from the input afterwards: the window still exists while
    // this frame runs and until TearDown().
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    frame();
    EXPECT_TRUE(input.closed());
}

}  // namespace
