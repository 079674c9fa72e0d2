// What the stage HUD costs: one frame of a stage scene's HUD with the play clock running, and one
// wrong cell heard by the marbles (break, then the refill that makes them whole again).
#include <benchmark/benchmark.h>

#include <string>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/FileUtils.h"
#include "stage/GamePanel.h"
#include "stage/MarblePanel.h"
#include "stage/StageInfo.h"
#include "stage/TimePanel.h"

namespace {

// A 10 x 10 picture with every cell filled. The strings of 100 characters must agree with the
// 10;10 in baseinfo.
std::string definition() {
    const std::string cells(100, '1');
    const std::string none(100, '0');
    return "{\"baseinfo\":\"10;10;1\",\"colorinfo\":\"" + cells + "\",\"randominfo\":\"" + none +
           "\",\"openinfo\":\"" + none + "\"}";
}

struct RunningHud {
    RunningHud() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        info = StageInfo::create(12, definition(), 1, 0);
        // The stage is put in place before the HUD is created, and the scene is running before the
        // HUD joins it.
        GameManager::stageInfo = info;
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
        hud = GamePanel::create();
        scene->addChild(hud.get());
        // Sent only once the HUD is in the scene, so that it can hear the event. The frame that
        // follows is kept out of the timed loops.
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("game_start", nullptr);
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    ~RunningHud() {
        // Members are destroyed only after this body has ended, which would be after the reset.
        // Clearing the HUD and the scene here gives up these references while the Director is
        // still in place.
        hud = nullptr;
        scene = nullptr;
        GameManager::stageInfo = nullptr;
        loom::Director::reset();
    }

    loom::RefPtr<StageInfo> info;
    loom::RefPtr<loom::Scene> scene;
    loom::RefPtr<GamePanel> hud;
};

void BM_HudFrameWithRunningClock(benchmark::State& state) {
    RunningHud running;
    for (auto _ : state) loom::Director::getInstance()->mainLoop(1.0 / 60);
    benchmark::DoNotOptimize(running.hud->getTimePanel()->seconds);
}
BENCHMARK(BM_HudFrameWithRunningClock);

void BM_WrongCellAndRefill(benchmark::State& state) {
    RunningHud running;
    loom::EventDispatcher* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // The events carry the addresses of these two values. No frame is run between them, so the
        // time is that of the event handling alone.
        int wrong = -1;
        int bought = 3;
        dispatcher->dispatchCustomEvent("update_paint", &wrong);
        dispatcher->dispatchCustomEvent("update_paint", &bought);
    }
    // Reading the count after the loop gives the handlers' work a visible result.
    benchmark::DoNotOptimize(running.hud->getMarblePanel()->count);
}
BENCHMARK(BM_WrongCellAndRefill);

}  // namespace
