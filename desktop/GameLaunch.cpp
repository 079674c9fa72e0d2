#include "desktop/GameLaunch.h"

#include <iomanip>
#include <memory>

#include "bridge/JniHelper.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessPlayer.h"
#include "desktop/HostScreen.h"
#include "desktop/ScreenshotTaker.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "foundation/AppActivityBridge.h"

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
    HostScreen screen;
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
