/*
 * Opens an SDL window with an OpenGL ES 2 context and feeds its events to a `WindowInput`. Each
 * successful `startVideo` is paired with one `stopVideo`: the static queries do both themselves,
 * while an open window holds its start until it is destroyed. `open` starts video and `create`
 * builds the window and then the context, storing each at once so the destructor can undo a
 * partial build. After that the host calls `pumpEvents` for input and `present` to show a frame.
 */
#include "engine/platform/window/SdlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/WindowInput.h"

namespace loom {

namespace {

// A variable set to an empty string counts as not set.
bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Hints that must be set before SDL's video starts.
void prepareVideo() {
    // OpenGL ES through EGL on X11 too, as on Wayland and on the phone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // The host handles Ctrl-C itself, so the game stops the way it always does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that brings the window back also lands on the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

bool startVideo(std::string* why) {
    // Checked before SDL is touched, so a machine without a display gets a clear reason. A driver
    // named in $SDL_VIDEODRIVER is enough by itself, as it may need no display.
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
        if (why) *why = "no display ($DISPLAY and $WAYLAND_DISPLAY are not set)";
        return false;
    }
    prepareVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("the display does not open: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The last subsystem gone, SDL lets go of what it keeps for the whole process too (its session
// bus connection), so nothing of it outlives the window.
void stopVideo() {
    // SDL counts the starts of a subsystem, so this ends video only when it matches the last one;
    // a query made while a window is open leaves that window running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Audio may still be in use, and SDL_Quit would take it down as well.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Mesa loads its driver for each EGL display and unloads it when the display ends (the window
// closes); state the driver made once for the whole process would go with it while still
// referenced. Once loaded, the driver stays until the process ends.
void keepGlDriverLoaded() {
    // Walks the libraries loaded in the process and picks out Mesa's drivers by their path.
    // RTLD_NOLOAD makes dlopen find only what is already there, and RTLD_NODELETE marks it to
    // stay; the returned handle is not needed for that.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && (std::strstr(path, "/dri/") || std::strstr(path, "libgallium")))
                dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero means go on to the next library.
            return 0;
        },
        nullptr);
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

// Finds out by really starting video and stopping it again; a failure leaves the reason in `why`.
bool SdlWindow::displayAvailable(std::string* why) {
    if (!startVideo(why)) return false;
    stopVideo();
    return true;
}

// Measures the first display without what the desktop reserves, such as panels. `width` and
// `height` are written only when the result is true, so a caller can put defaults in them
// beforehand.
bool SdlWindow::usableScreenArea(int* width, int* height) {
    if (!startVideo(nullptr)) return false;
    SDL_Rect area{};
    const bool known = SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
    stopVideo();
    if (!known) return false;
    *width = area.w;
    *height = area.h;
    return true;
}

// When `create` fails, the window object is destroyed on return, and its destructor cleans up
// whatever had been made.
std::unique_ptr<SdlWindow> SdlWindow::open(const Settings& settings, std::string* error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!startVideo(error)) return nullptr;
    if (!window->create(settings, error)) return nullptr;
    return window;
}

bool SdlWindow::create(const Settings& settings, std::string* error) {
    const ContextAttributes& bits = settings.attributes;
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
    // The number of samples also decides whether there is a multisample buffer: 4 gives one buffer
    // with 4 samples, 0 gives none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, bits.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, bits.multisamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why the class reports two pairs of sizes.
    SDL_Window* window = SDL_CreateWindow(
        settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
        settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        // The destructor stops video only if there is a window, so this path has to do it itself.
        // From the next assignment on, the destructor takes care of it, and the failures below
        // just return.
        stopVideo();
        return false;
    }
    window_ = window;
    windowId_ = SDL_GetWindowID(window);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
        return false;
    }
    context_ = context;
    // The driver is loaded by the time a context exists; earlier there could be nothing to find.
    keepGlDriverLoaded();
    if (!makeCurrent()) {
        if (error) *error = std::string("the OpenGL ES context cannot be made current: ") + SDL_GetError();
        return false;
    }
    // True only if it was asked for and the driver accepted it, so `vsync_` tells what is in force
    // and not what was wished. Otherwise the interval is set to 0, since the default may be to
    // wait. Both calls need the current context.
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    return true;
}

// Goes in the reverse order of creation: the context, the window it draws to, then video.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        stopVideo();
    }
}

bool SdlWindow::makeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

// Pixels to draw into, unlike `width`, which is in window units: on a display scaled by 2, a
// window 800 wide can report 1600 here.
int SdlWindow::screenWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int SdlWindow::screenHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

// Swaps the buffers of the double-buffered window; with vsync on, this may wait for the display.
void SdlWindow::present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// In window units, the same as the mouse positions and resize events passed to `WindowInput`.
int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

// With a wait, sleeps until an event comes or the time runs out, so an idle host uses no processor
// time; the event that woke it is handled first and then the rest of the queue. With 0 it only
// empties the queue and returns.
void SdlWindow::pumpEvents(WindowInput& input, int waitMilliseconds) {
    SDL_Event event;
    if (waitMilliseconds > 0) {
        if (!SDL_WaitEventTimeout(&event, waitMilliseconds)) return;
        handle(&event, input);
    }
    while (SDL_PollEvent(&event)) handle(&event, input);
}

// `raw` must point to an SDL_Event. The queue serves the whole process, so mouse, key and window
// events are matched against `windowId_`, while SDL_QUIT belongs to no window.
void SdlWindow::handle(const void* raw, WindowInput& input) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
        case SDL_QUIT:
            input.closeRequested();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID != windowId_ || event.button.button != SDL_BUTTON_LEFT) break;
            // A drag that leaves the window still ends where the button comes up.
            SDL_CaptureMouse(SDL_TRUE);
            input.mouseDown(float(event.button.x), float(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Movement without the left button held is not a drag.
            if (event.motion.windowID != windowId_ || !(event.motion.state & SDL_BUTTON_LMASK)) break;
            input.mouseMoved(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.windowID != windowId_ || event.button.button != SDL_BUTTON_LEFT) break;
            SDL_CaptureMouse(SDL_FALSE);
            input.mouseUp(float(event.button.x), float(event.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-downs; leaving them out makes it one press and one
            // release.
            if (event.key.windowID != windowId_ || event.key.repeat || !isBackKey(event.key.keysym.sym))
                break;
            input.backKey(event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId_) break;
            switch (event.window.event) {
                // Sent for each change of size, whether by the user or by the program; the two
                // values are in window units.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    input.resized(event.window.data1, event.window.data2);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                // A hidden window counts as minimised, since neither can be seen.
                case SDL_WINDOWEVENT_HIDDEN:
                    input.setMinimised(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                // A minimised window can come back straight to maximised, so this counts as a
                // return too.
                case SDL_WINDOWEVENT_MAXIMIZED:
                    input.setMinimised(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.setFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.setFocused(true);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    input.exposed();
                    break;
                // Closing the last window makes SDL send SDL_QUIT as well; `closeRequested` only
                // sets a flag, so hearing of it twice does no harm.
                case SDL_WINDOWEVENT_CLOSE:
                    input.closeRequested();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace loom
