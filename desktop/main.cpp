// The desktop host: starts the Java VM with the stand-in activity, loads the game library as the
// phone's activity does, and runs the engine's frame loop in a window, or headless.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "bridge/ActivityNatives.h"
#include "bridge/JavaVmHost.h"
#include "bridge/StandInActivity.h"
#include "core/BuildSettings.h"
#include "desktop/GameLaunch.h"
#include "desktop/GameLibrary.h"
#include "desktop/HostConfig.h"
#include "desktop/HostOptions.h"
#include "desktop/WindowSize.h"
#include "engine/services/FileUtils.h"
#ifdef LOOM_HAVE_WINDOW
#include "engine/platform/window/SdlWindow.h"
#endif

namespace {

std::atomic<bool> g_stopRequested{false};

void requestStop(int) {
    g_stopRequested.store(true);
}

// The config file named on the command line or in $GK_CONFIG must exist; the one in the writable
// directory is optional. Only paths and problems are printed, never a value.
bool loadConfig(const HostOptions& options, const std::string& writableDir, HostConfig& config) {
    std::string path = options.configPath;
    if (path.empty()) {
        if (const char* fromEnvironment = std::getenv("GK_CONFIG"); fromEnvironment && *fromEnvironment) {
            path = fromEnvironment;
        }
    }
    const bool required = !path.empty();
    if (!required) path = writableDir + "glimmerknot.conf";
    std::vector<std::string> problems;
    if (config.readFile(path, &problems)) {
        std::cout << "Settings: " << path << " and the environment\n";
    } else if (required) {
        std::cerr << "glimmerknot-desktop: cannot read the config file " << path << "\n";
        return false;
    } else {
        std::cout << "Settings: built-in defaults and the environment\n";
    }
    config.applyEnvironment([](const char* name) { return std::getenv(name); });
    for (const std::string& problem : problems) std::cerr << "config " << path << ": " << problem << "\n";
    for (const std::string& problem : config.check()) std::cerr << "config: " << problem << "\n";
    return true;
}

bool startJava(const std::string& writableDir) {
    gk::JavaVmSettings settings;
    settings.writableDir = writableDir;
    std::string error;
    if (!gk::JavaVmHost::start(settings, &error)) {
        std::cerr << "glimmerknot-desktop: " << error << " (class path " << gk::JavaVmHost::defaultClassPath()
                  << ")\n";
        return false;
    }
    std::cout << "Java VM: started with " << gk::JavaVmHost::defaultClassPath() << "\n";
    return true;
}

bool loadGame(GameLibrary& library) {
    std::string error;
    if (!library.open(GK_LIBRARY_FILE, &error)) {
        std::cerr << "glimmerknot-desktop: cannot load " << GK_LIBRARY_FILE << ": " << error << "\n";
        return false;
    }
    int bound = gk::JavaVmHost::registerActivityNatives(library.handle());
    std::cout << "Game library: " << GK_LIBRARY_FILE << " loaded, " << bound
              << " of 4 activity callbacks bound\n";
    return true;
}

// A window when asked, or by default when a display is there and no off-screen pictures are
// asked for; else headless. False when a window was asked for and none can open.
bool chooseWindow(const HostOptions& options, GameLaunch::Window* window) {
    if (options.display == HostOptions::Display::Headless) return true;
    if (options.display == HostOptions::Display::Auto && !options.screenshotDir.empty()) return true;
#ifdef LOOM_HAVE_WINDOW
    std::string why;
    if (!loom::SdlWindow::displayAvailable(&why)) {
        if (options.display == HostOptions::Display::Window) {
            std::cerr << "glimmerknot-desktop: cannot open a window: " << why << "\n";
            return false;
        }
        std::cout << "Headless: " << why << "\n";
        return true;
    }
    int screenWidth = 0, screenHeight = 0;
    loom::SdlWindow::usableScreenArea(&screenWidth, &screenHeight);
    const WindowSize size =
        WindowSize::choose(options.width, options.height, options.landscape, screenWidth, screenHeight);
    window->open = true;
    window->width = size.width;
    window->height = size.height;
    window->autoplay = options.autoplay;
    return true;
#else
    (void)window;
    if (options.display == HostOptions::Display::Window) {
        std::cerr << "glimmerknot-desktop: cannot open a window: this build has none (SDL2 was not found)\n";
        return false;
    }
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
        std::cerr << "glimmerknot-desktop: " << error << "\n" << HostOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << HostOptions::usage();
        return 0;
    }
    GameLaunch::Window window;
    if (!chooseWindow(options, &window)) return 1;
    // The asset pack: $GK_ASSETS_DIR when set (the file utilities read it), else the built one.
    if (!std::getenv("GK_ASSETS_DIR")) loom::FileUtils::getInstance()->addSearchPath(GK_DEFAULT_ASSETS_DIR);
    const std::string writableDir = loom::FileUtils::getInstance()->getWritablePath();
    std::cout << "Glimmerknot desktop host\nWritable directory: " << writableDir << "\n";
    HostConfig config;
    if (!loadConfig(options, writableDir, config) || !startJava(writableDir)) return 1;
    // The game reads its key and hosts from here, from the first request on.
    config.fillBuildSettings(*BuildSettings::getInstance());
    GameLibrary library;
    if (!loadGame(library)) return 1;
    if (options.offline) gk::StandInActivity::setNetworkConnected(false);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const bool paced = options.frames == 0;
    auto hook = reinterpret_cast<GameLaunch::LoadHook>(library.find(gk::kLoadHookSymbol));
    if (!hook) {
        std::cerr << "glimmerknot-desktop: " << GK_LIBRARY_FILE << " has no " << gk::kLoadHookSymbol << "\n";
        return 1;
    }
    HeadlessPlayer::Options player;
    player.episodes = options.episodes;
    player.showTrees = !options.quiet;
    GameLaunch::Screenshots screenshots{options.screenshotDir, options.screenshotEvery};
    return GameLaunch::run(hook, options.frames, paced, g_stopRequested, std::cout, std::cerr, screenshots,
                           window, player);
}
