/*
 * Opens the window and then the sound of a windowed run, and answers the host's questions about
 * that window. A run that asked for no window keeps an empty pointer, and the queries then answer
 * as for a game that is in front and not closed. Sound is opened only after the window, so a run
 * without one never touches the audio engine.
 */
#include "desktop/HostScreen.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#ifdef LOOM_HAVE_WINDOW
#include "desktop/GameWindow.h"
#endif
#ifdef LOOM_HAVE_SOUND
#include "engine/platform/sound/SdlAudio.h"
#include "engine/services/AudioEngine.h"
#endif

HostScreen::HostScreen() = default;

HostScreen::~HostScreen() {
#ifdef LOOM_HAVE_SOUND
    // The audio engine was given a bare pointer to audio_, so it must let go here, before the
    // member itself is destroyed.
    if (audio_) loom::AudioEngine::getInstance()->setBackend(nullptr);
#endif
}

bool HostScreen::open(const GameLaunch::Window& asked, bool paced, std::ostream& out, std::ostream& err) {
    if (!asked.open) return true;
#ifdef LOOM_HAVE_WINDOW
    loom::SdlWindow::Settings settings;
    settings.title = "Glimmerknot";
    settings.width = asked.width;
    settings.height = asked.height;
    settings.vsync = paced;
    settings.attributes = loom::Application::getContextAttributes();
    std::string error;
    window_ = std::make_unique<GameWindow>();
    if (!window_->open(settings, &error)) {
        err << "glimmerknot-desktop: cannot open a window: " << error << "\n";
        return false;
    }
    const loom::SdlWindow* window = window_->window();
    out << "Window: " << window->width() << " x " << window->height() << " (OpenGL ES on "
        << window->rendererName() << (window->vsync() ? ", vsync" : ", no vsync")
        << "); the mouse is the finger, Escape or Backspace the back key\n";
    // The result does not depend on this call: a sound device that fails to open is reported on
    // err and the run still counts as opened.
    openSound(out, err);
    return true;
#else
    (void)paced;
    (void)out;
    err << "glimmerknot-desktop: cannot open a window: this build has none (SDL2 was not found)\n";
    return false;
#endif
}

bool HostScreen::beforeFrame() {
#ifdef LOOM_HAVE_WINDOW
    // No window means yes, so that a headless loop keeps running its frames.
    return !window_ || window_->beforeFrame();
#else
    return true;
#endif
}

bool HostScreen::closed() const {
#ifdef LOOM_HAVE_WINDOW
    return window_ && window_->closed();
#else
    return false;
#endif
}

bool HostScreen::away() const {
#ifdef LOOM_HAVE_WINDOW
    return window_ && window_->away();
#else
    return false;
#endif
}

void HostScreen::titleFromGame() {
#ifdef LOOM_HAVE_WINDOW
    loom::GLView* view = loom::Director::getInstance()->getGLView();
    // Until the game has made its view there is no title to copy, and the window keeps the one
    // given when it opened.
    if (window_ && view) window_->window()->setTitle(view->getTitle());
#endif
}

void HostScreen::openSound(std::ostream& out, std::ostream& err) {
#ifdef LOOM_HAVE_SOUND
    std::string error;
    audio_ = loom::SdlAudio::open(&error);
    if (!audio_) {
        err << "glimmerknot-desktop: no sound: " << error << "\n";
        return;
    }
    loom::AudioEngine::getInstance()->setBackend(audio_.get());
    out << "Sound: " << audio_->driverName() << "\n";
#else
    (void)err;
    out << "Sound: none (this build has no sound)\n";
#endif
}
