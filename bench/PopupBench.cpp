// Popups come and go all through play: the whole life of one dialog, showing one above many
// others, the back key while a dialog is still dropping in, and a frame of the wand countdown.
#include <benchmark/benchmark.h>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "foundation/CommonUtil.h"

namespace {

class BenchPopup : public BasePopup {
public:
    static BenchPopup* create(TweenType tween) {
        auto* popup = new BenchPopup();
        return loom::finishCreate(popup, popup->init(0, false, tween, 0.4f, false));
    }
};

GameManager* freshMap() {
    loom::Director::reset();
    GameConfig::getInstance()->setContentSize(640, 1100);
    GameManager* manager = GameManager::getInstance();
    manager->changeScene(SCENE_EPISODE);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    return manager;
}

void frames(int count) {
    for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
}

// Drop in (0.5 s), close, slide out (0.15 s) and go: 40 frames.
void BM_PopupWholeLife(benchmark::State& state) {
    GameManager* manager = freshMap();
    for (auto _ : state) {
        BenchPopup* popup = BenchPopup::create(TWEEN_DROP);
        manager->showPopup(popup, true);
        frames(30);
        popup->onClose();
        frames(10);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopupWholeLife);

// One popup shown and removed above many that stay open.
void BM_ShowPopupAboveOpenOnes(benchmark::State& state) {
    GameManager* manager = freshMap();
    for (int i = 0; i < state.range(0); ++i) manager->showPopup(BenchPopup::create(TWEEN_NONE), false);
    for (auto _ : state) {
        BenchPopup* popup = BenchPopup::create(TWEEN_NONE);
        manager->showPopup(popup, true);
        CommonUtil::safeRemoveChild(popup, true);
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_ShowPopupAboveOpenOnes)->Arg(1)->Arg(10)->Arg(100);

// The back key while the newest of ten popups is still dropping in: looked at, nothing done.
void BM_BackKeyWhilePopupOpens(benchmark::State& state) {
    GameManager* manager = freshMap();
    for (int i = 0; i < 10; ++i) manager->showPopup(BenchPopup::create(TWEEN_DROP), true);
    for (auto _ : state) manager->backButtonHandler();
    loom::Director::reset();
}
BENCHMARK(BM_BackKeyWhilePopupOpens);

// A frame of a popup whose wand counter refills; half a second of frames refreshes its text once.
void BM_WandCountdownHalfSecond(benchmark::State& state) {
    GameManager* manager = freshMap();
    UserInfo* user = UserInfo::getInstance();
    user->brush = 2;
    user->brushMax = 5;
    user->brushTime = 100;
    user->membershipType = 0;
    BenchPopup* popup = BenchPopup::create(TWEEN_NONE);
    manager->showPopup(popup, true);
    popup->createUserWand();
    for (auto _ : state)
        for (int frame = 0; frame < 30; ++frame) popup->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 30);
    loom::Director::reset();
}
BENCHMARK(BM_WandCountdownHalfSecond);

}  // namespace
