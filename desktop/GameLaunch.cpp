#include "desktop/GameLaunch.h"

#include <iomanip>
#include <memory>

#include "bridge/JniHelper.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessPlayer.h"
#include "desktop/ScreenshotTaker.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "foundation/AppActivityBridge.h"
#ifdef LOOM_HAVE_WINDOW
#include "desktop/GameWindow.h"
#endif
#ifdef LOOM_HAVE_SOUND
#include "engine/platform/sound/SdlAudio.h"
#include "engine/services/AudioEngine.h"
#endif

namespace {

// The window and the speakers of a windowed run; nothing headless.
class Screen {
public:
    ~Screen() {
#ifdef LOOM_HAVE_SOUND
        if (audio_) loom::AudioEngine::getInstance()->setBackend(nullptr);
#endif
    }

    bool open(const GameLaunch::Window& asked, bool paced, std::ostream& out, std::ostream& err) {
        if (!asked.open) return true;
#ifdef LOOM_HAVE_WINDOW
        loom::SdlWindow::Settings settings;
        settings.title = "Glimmerknot";
        settings.width = asked.width;
        settings.height = asked.height;
        // An unpaced run goes as fast as it can.
        settings.vsync = paced;
        settings.attributes = loom::Application::getContextAttributes();
        std::string error;
        window_ = std::make_unique<GameWindow>();
        if (!window_->open(settings, &error)) {
            err << "glimmerknot-desktop: cannot open a window: " << error << "\n";
            return false;
        }
        out << "Window: " << window_->window()->width() << " x " << window_->window()->height() << " (OpenGL ES on "
            << window_->window()->rendererName() << (window_->window()->vsync() ? ", vsync" : ", no vsync")
            << "); the mouse is the finger, Escape or Backspace the back key\n";
        openSound(out, err);
        return true;
#else
        (void)paced;
        (void)out;
        err << "glimmerknot-desktop: this build has no window (SDL2 was not found)\n";
        return false;
#endif
    }

    // Before every frame: false while the game is in the background.
    bool beforeFrame() {
#ifdef LOOM_HAVE_WINDOW
        return !window_ || window_->beforeFrame();
#else
        return true;
#endif
    }

    bool closed() const {
#ifdef LOOM_HAVE_WINDOW
        return window_ && window_->closed();
#else
        return false;
#endif
    }

    bool away() const {
#ifdef LOOM_HAVE_WINDOW
        return window_ && window_->away();
#else
        return false;
#endif
    }

    // The game's own title on the window, once the game made its view.
    void titleFromGame() {
#ifdef LOOM_HAVE_WINDOW
        loom::GLView* view = loom::Director::getInstance()->getGLView();
        if (window_ && view) window_->window()->setTitle(view->getTitle());
#endif
    }

private:
    void openSound(std::ostream& out, std::ostream& err) {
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

#ifdef LOOM_HAVE_WINDOW
    std::unique_ptr<GameWindow> window_;
#endif
#ifdef LOOM_HAVE_SOUND
    std::unique_ptr<loom::SdlAudio> audio_;
#endif
};

}  // namespace

int GameLaunch::run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out,
                    std::ostream& err, const Screenshots& screenshots, const Window& window) {
    // The renderer comes first, so the pictures the game bakes while it builds its screens draw.
    ScreenshotTaker camera(out);
    if (!screenshots.dir.empty()) {
        std::string error;
        if (!camera.start(screenshots.dir, screenshots.everyFrames, &error)) {
            err << "glimmerknot-desktop: " << error << "\n";
            return 1;
        }
    }
    hook(gk::JniHelper::getEnv());
    loom::Application* application = loom::Application::getInstance();
    if (!application) {
        err << "glimmerknot-desktop: createApplication made no application object\n";
        return 1;
    }
    application->initContextAttributes();
    Screen screen;
    if (!screen.open(window, paced, out, err)) return 1;
    // The engine keeps its own default when the activity has no answer.
    const std::string language = getLocalLanguage();
    if (!language.empty()) loom::Application::setDeviceLanguageCode(language);
    if (!application->didFinishLaunching()) {
        err << "glimmerknot-desktop: the game did not finish launching\n";
        return 1;
    }
    screen.titleFromGame();
    HeadlessPlayer player(out);
    player.setPlays(!window.open || window.autoplay);
    if (camera.started())
        player.setMilestoneHook([&camera](const std::string& name, int settle) { camera.milestone(name, settle); });
    player.look();
    uint64_t framesRun = 0;
    // Closing the window stops the run as Ctrl-C does.
    std::atomic<bool> stopping{false};
    const uint64_t ran = FrameLoop::run(
        frames, paced, stopping,
        [&player, &camera, &framesRun] {
            player.look();
            camera.afterFrame(++framesRun);
        },
        [&screen, &stop, &stopping] {
            const bool runs = screen.beforeFrame();
            if (stop.load() || screen.closed()) stopping.store(true);
            return runs && !stopping.load();
        });
    camera.finish();
    // A game already in the background stored its counters when it went there.
    if (!screen.away()) application->didEnterBackground();
    out << "\n== Ran " << ran << " frame(s), " << std::fixed << std::setprecision(2)
        << loom::Director::getInstance()->getTotalTime()
        << " s of game time; the game went to the background.\n";
    out.flush();
    return 0;
}
