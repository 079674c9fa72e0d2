#pragma once

#include <memory>
#include <string>

#include "engine/platform/WindowInput.h"
#include "engine/platform/window/SdlWindow.h"
#include "engine/render/gles/GlesRenderer.h"

// The game in a desktop window: the window with its OpenGL ES context, the GLES renderer drawing
// every frame into it, the GL view's frame kept at the window's size, and the window's events
// turned into the phone's touches, back key, screen-size changes and lifecycle. Opened by the
// host's game launch before the game starts, so what the game bakes while it builds draws.
class GameWindow {
public:
    // How long a frame waits for the window's events while the game is in the background.
    static constexpr int kAwayWaitMilliseconds = 100;

    ~GameWindow();

    // False, with the reason, when no window or renderer can be made.
    bool open(const loom::SdlWindow::Settings& settings, std::string* error);
    // Before every frame: the window's events go to the game. False while the game is in the
    // background (then the screen is only drawn again when the window asks for it).
    bool beforeFrame();
    bool closed() const { return input_.closed(); }
    // The window's renderer leaves the director and goes, with its device copies of the pictures,
    // so another renderer can draw the same scene (the window stays open, no longer drawn).
    void stopDrawing();
    bool away() const { return input_.away(); }

    loom::SdlWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<loom::SdlWindow> window_;
    std::unique_ptr<loom::GlesRenderer> renderer_;  // goes before its window's context
    loom::WindowInput input_;
};
