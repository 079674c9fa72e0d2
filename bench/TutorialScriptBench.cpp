// The tutorial scripts work out their page again on every advance and every screen-size change:
// the page tables of the board, item and game tutorials for one screen, and a game tutorial page
// built again on the running scene as a rotation does it.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "stage/GameTutorial.h"
#include "stage/GameTutorialScript.h"
#include "stage/ItemTutorialScript.h"
#include "stage/StageTutorialScript.h"
#include "stage/TutorialScreen.h"

namespace {

// Only these three fields are set; any others keep the defaults of TutorialScreen.
TutorialScreen portraitWithBanner() {
    TutorialScreen screen;
    screen.width = 640;
    screen.height = 1136;
    screen.bottomBanner = true;
    return screen;
}

void BM_StageTutorialPageTable(benchmark::State& state) {
    const TutorialScreen screen = portraitWithBanner();
    for (auto _ : state)
        for (int stage : {1, 2, 10})
            for (int step = 1; step <= 4; ++step)
                for (int page = 1; page <= 3; ++page)
                    benchmark::DoNotOptimize(StageTutorialScript::pageFor(stage, step, page, screen));
    // 3 stages times 4 steps times 3 pages make 36 lookups per iteration; change this number
    // together with the loops.
    state.SetItemsProcessed(36 * state.iterations());
}
BENCHMARK(BM_StageTutorialPageTable);

void BM_GameAndItemTutorialPageTables(benchmark::State& state) {
    const TutorialScreen screen = portraitWithBanner();
    for (auto _ : state) {
        for (int id = 1; id <= 6; ++id) benchmark::DoNotOptimize(GameTutorialScript::pageFor(id, screen));
        for (int kind = 1; kind <= 5; ++kind)
            benchmark::DoNotOptimize(ItemTutorialScript::holeFor(kind, screen));
    }
    // 6 game pages plus 5 item holes make 11 lookups per iteration.
    state.SetItemsProcessed(11 * state.iterations());
}
BENCHMARK(BM_GameAndItemTutorialPageTables);

void BM_GameTutorialPageRebuild(benchmark::State& state) {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    LanguageManager::getInstace()->init("en");
    GameConfig::getInstance()->setContentSize(1100, 640);
    // The RefPtr holds its own reference, as the one for the tutorial below does, so draining the
    // pool inside the loop cannot free an object still in use.
    loom::RefPtr<loom::Scene> scene(loom::Scene::create());
    GameManager::getInstance()->changeScene(scene.get(), SCENE_EPISODE);
    loom::RefPtr<GameTutorial> tutorial(GameTutorial::create({1}));
    GameManager::getInstance()->showTutorial(tutorial.get());
    // One frame runs before the timing starts, so the first measured rebuild works on a scene that
    // has already been through the main loop.
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    for (auto _ : state) {
        tutorial->onTutorialUpdate();
        // The timed loop runs no frames, so the pool is drained by hand; otherwise autoreleased
        // objects from each rebuild would pile up. The cost of releasing them is part of the
        // measured time.
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations());
    // The manager lets go of the tutorial first, then the local references are dropped, and the
    // engine is reset last.
    GameManager::getInstance()->removeTutorial();
    tutorial = nullptr;
    scene = nullptr;
    // This flag is static and outlives the benchmark, so it is put back by hand for whatever runs
    // next in the process.
    GameConfig::m_IsTutorial = false;
    loom::Director::reset();
}
BENCHMARK(BM_GameTutorialPageRebuild);

}  // namespace
