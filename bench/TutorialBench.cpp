// A tutorial page is built again on every advance and every screen-size change, and it sorts
// every touch while it is up: building a two-hole page with arrow, box, character and tap icon,
// a touch in a hole and one outside, and a frame with the arrow bobbing and the icon blinking.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "stage/BaseTutorial.h"

namespace {

// A page of the map tutorial's shape, rebuilt on each call.
class BenchTutorial : public BaseTutorial {
public:
    static BenchTutorial* create() {
        auto* tutorial = new BenchTutorial();
        return loom::finishCreate(tutorial, tutorial->initWithParams(true));
    }
    bool initWithParams(bool flag) override {
        if (!BaseTutorial::initWithParams(flag)) return false;
        onTutorialUpdate();
        return true;
    }
    void onTutorialUpdate() override {
        BaseTutorial::onTutorialUpdate();
        addBackGround({loom::Rect(320, 230, 110, 120), loom::Rect(600, 400, 180, 80)}, ARROW_DOWN, {}, true);
        addMessageBox(TUTORIAL_GAME, "tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, true, 150, true);
        callback = [this] { ++advances; };
    }
    int advances = 0;
};

struct ShownTutorial {
    ShownTutorial() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        GameConfig::getInstance()->setContentSize(1100, 640);
        scene = loom::Scene::create();
        GameManager::getInstance()->changeScene(scene.get(), SCENE_EPISODE);
        tutorial = BenchTutorial::create();
        GameManager::getInstance()->showTutorial(tutorial.get());
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    ~ShownTutorial() {
        GameManager::getInstance()->removeTutorial();
        tutorial = nullptr;
        scene = nullptr;
        GameConfig::m_IsTutorial = false;
        loom::Director::reset();
    }
    loom::RefPtr<loom::Scene> scene;
    loom::RefPtr<BenchTutorial> tutorial;
};

void BM_TutorialPageRebuild(benchmark::State& state) {
    ShownTutorial shown;
    for (auto _ : state) {
        shown.tutorial->onTutorialUpdate();
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TutorialPageRebuild);

void BM_TutorialTouchSorting(benchmark::State& state) {
    ShownTutorial shown;
    // Holes touchable again, so the two touches take the two ways.
    shown.tutorial->holesTouchable = true;
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    for (auto _ : state) {
        input->tap(loom::Vec2(375, 170));
        input->tap(loom::Vec2(20, 20));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TutorialTouchSorting);

void BM_TutorialFrame(benchmark::State& state) {
    ShownTutorial shown;
    for (auto _ : state) loom::Director::getInstance()->mainLoop(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TutorialFrame);

}  // namespace
