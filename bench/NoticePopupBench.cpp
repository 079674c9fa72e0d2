// Notices and the loading overlay are built whenever the network hiccups or a request runs:
// building a notice with its art, texts and button, and a second of the overlay's dot cycle.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoadingTextCycle.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"

namespace {

GameManager* freshMapWithAssets() {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    LanguageManager::getInstace()->init("en");
    GameConfig::getInstance()->setContentSize(640, 1100);
    GameManager* manager = GameManager::getInstance();
    manager->changeScene(SCENE_EPISODE);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    return manager;
}

// The lost-connection notice: frame, title, message, avatar and the retry button.
void BM_BuildLostConnectionNotice(benchmark::State& state) {
    freshMapWithAssets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NoticePopup::create(POPUP_LOST_CONNECT, "", nullptr));
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildLostConnectionNotice);

// One second of frames with the overlay up: five steps of its text.
void BM_LoadingOverlaySecond(benchmark::State& state) {
    GameManager* manager = freshMapWithAssets();
    manager->showProgress(false);
    for (auto _ : state)
        for (int frame = 0; frame < 60; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 60);
    loom::Director::reset();
}
BENCHMARK(BM_LoadingOverlaySecond);

void BM_LoadingTextStep(benchmark::State& state) {
    const std::string text = "Loading...";
    int shown = LoadingTextCycle::firstLength(10);
    for (auto _ : state) {
        shown = LoadingTextCycle::nextLength(shown, 10);
        benchmark::DoNotOptimize(LoadingTextCycle::shownText(text, shown));
    }
}
BENCHMARK(BM_LoadingTextStep);

}  // namespace
