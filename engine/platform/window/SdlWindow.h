#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/GlContext.h"

namespace loom {

class WindowInput;

// A desktop window through SDL2 with an OpenGL ES 2 context on EGL, so the GLES renderer draws
// into it as it draws off screen: the window's own frame buffer (0) is the screen, and a finished
// frame is shown by swapping buffers. Its events go to a WindowInput, which turns them into the
// phone's touches, back key and lifecycle. Sizes are in the units mouse events use; the drawable
// may have more pixels (a high-density screen), which the renderer scales to.
class SdlWindow : public GlContext {
public:
    struct Settings {
        std::string title;
        int width = 0;
        int height = 0;
        // Swap at the screen's refresh where the driver offers it.
        bool vsync = true;
        ContextAttributes attributes;
    };

    // Whether a window can open here: a display is named ($DISPLAY, $WAYLAND_DISPLAY, or a driver
    // in $SDL_VIDEODRIVER) and SDL's video starts on it. Otherwise `why` says what is missing.
    static bool displayAvailable(std::string* why = nullptr);
    // The part of the main screen a window may take (without the desktop's panels).
    static bool usableScreenArea(int* width, int* height);
    // Null, with the reason, when no window or no OpenGL ES 2 context can be made.
    static std::unique_ptr<SdlWindow> open(const Settings& settings, std::string* error = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool makeCurrent() override;
    unsigned screenFramebuffer() const override { return 0; }
    int screenWidth() const override;
    int screenHeight() const override;
    void present() override;

    // Hands every waiting event to `input`, first waiting up to `waitMilliseconds` for one.
    void pumpEvents(WindowInput& input, int waitMilliseconds = 0);

    int width() const;
    int height() const;
    void setTitle(const std::string& title);
    bool vsync() const { return vsync_; }
    uint32_t windowId() const { return windowId_; }
    // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return rendererName_; }

private:
    SdlWindow() = default;
    bool create(const Settings& settings, std::string* error);
    void handle(const void* event, WindowInput& input);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    uint32_t windowId_ = 0;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace loom
