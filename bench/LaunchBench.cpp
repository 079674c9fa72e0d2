// The start of every session and what a phone does to the game while it runs: the whole launch
// sequence up to the splash, building the sign-in scene, turning the screen on it, and one trip
// to the background and back with the wand catch-up.
#include <benchmark/benchmark.h>

#include <string>

#include "core/DatabaseUtil.h"
#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "support/TempDir.h"

namespace {

// A fresh install in a folder of its own with the built asset pack, removed at the end.
class BenchInstall {
public:
    BenchInstall() {
        loom::Director::reset();
        folder = gktest::makeTempDir("gk-bench-launch");
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        loom::FileUtils::getInstance()->setWritablePath(folder + "/");
        loom::Settings::getInstance()->setFilePath(folder + "/settings.json");
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
    }
    ~BenchInstall() {
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN}) SceneFactory::registerBuilder(type, nullptr);
        DatabaseUtil::destroyInstance();
        UserInfo::destroyInstance();
        loom::Director::reset();
        gktest::removeTempDir(folder);
    }
    std::string folder;
    GameApplication application;
};

void frames(int count) {
    for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
}

// Window, cipher key, queue, language texts, catalogue, clock, sound, local store, services and
// the splash scene.
void BM_LaunchSequence(benchmark::State& state) {
    BenchInstall install;
    for (auto _ : state) {
        state.PauseTiming();
        loom::Director::reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(install.application.didFinishLaunching());
        frames(1);
    }
}
BENCHMARK(BM_LaunchSequence)->Unit(benchmark::kMillisecond);

// From the game-services answer to the sign-in scene on screen with its buttons.
void BM_SignInSceneShown(benchmark::State& state) {
    BenchInstall install;
    install.application.didFinishLaunching();
    GameManager* manager = GameManager::getInstance();
    for (auto _ : state) {
        manager->changeScene(SCENE_LOGIN);
        frames(1);
    }
}
BENCHMARK(BM_SignInSceneShown)->Unit(benchmark::kMicrosecond);

// Portrait to landscape and back on the sign-in scene: design resolution, layout, announcement.
void BM_ScreenTurnOnTheSignInScene(benchmark::State& state) {
    BenchInstall install;
    install.application.didFinishLaunching();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    frames(1);
    for (auto _ : state) {
        install.application.screenSizeChanged(1280, 720);
        install.application.screenSizeChanged(720, 1280);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScreenTurnOnTheSignInScene)->Unit(benchmark::kMicrosecond);

// The counters stored and flushed, the music stopped; back: clock, wand catch-up, flush again.
void BM_BackgroundAndForeground(benchmark::State& state) {
    BenchInstall install;
    install.application.didFinishLaunching();
    UserInfo* user = UserInfo::getInstance();
    for (auto _ : state) {
        user->brush = 2;
        user->brushTime = 600;
        install.application.didEnterBackground();
        install.application.willEnterForeground();
    }
}
BENCHMARK(BM_BackgroundAndForeground)->Unit(benchmark::kMicrosecond);

}  // namespace
