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

int GameLaunch::run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                    std::ostream& out, std::ostream& err, const Screenshots& screenshots,
                    const Window& window, const HeadlessPlayer::Options& playerOptions) {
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
    HeadlessPlayer player(out, playerOptions);
    player.setPlays(!window.open || window.autoplay);
    if (camera.started())
        player.setMilestoneHook(
            [&camera](const std::string& name, int settle) { camera.milestone(name, settle); });
    player.look();
    std::atomic<bool> ending{stop.load()};
    uint64_t framesRun = 0;
    // The run also ends with the player's course; closing the window stops it as Ctrl-C does.
    const uint64_t ran = FrameLoop::run(
        frames, paced, ending,
        [&] {
            player.look();
            camera.afterFrame(++framesRun);
            if (player.finished() || player.stuck()) ending.store(true);
        },
        [&] {
            const bool runs = screen.beforeFrame();
            if (stop.load() || screen.closed()) ending.store(true);
            return runs && !ending.load();
        });
    camera.finish();
    // A game already in the background stored its counters when it went there.
    if (!screen.away()) application->didEnterBackground();
    out << "\n== Ran " << ran << " frame(s), " << std::fixed << std::setprecision(2)
        << loom::Director::getInstance()->getTotalTime()
        << " s of game time; the game went to the background.\n";
    out.flush();
    return player.stuck() ? kPlayerStuck : 0;
}
