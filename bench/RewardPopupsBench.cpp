// The arrival at the map must not keep the player waiting: deciding every step of the popup
// sequence, and building the two reward popups that have the most art (the seven-card stamp and
// the item unlock notice).
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "reward/DailyStamp.h"
#include "reward/ItemUnlock.h"
#include "reward/PopupSequenceRules.h"

namespace {

void BM_PlanEveryStep(benchmark::State& state) {
    PopupSequenceRules::Facts facts;
    facts.online = true;
    facts.adminGiftWaiting = true;
    facts.nextAdminGift = "501";
    facts.dailyGift = true;
    facts.allItemsUnlocked = true;
    facts.itemUnlockKind = 2;
    facts.nextStage = 21;
    facts.hasWand = true;
    for (auto _ : state) {
        for (int step = 0; step <= PopupSequenceRules::kLastStep; ++step)
            benchmark::DoNotOptimize(PopupSequenceRules::planStep(step, facts));
    }
    state.SetItemsProcessed(state.iterations() * (PopupSequenceRules::kLastStep + 1));
}
BENCHMARK(BM_PlanEveryStep);

void prepare() {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    GameConfig::getInstance()->setContentSize(1100, 640);
}

void BM_BuildDailyStamp(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DailyStamp::create());
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildDailyStamp);

void BM_BuildItemUnlock(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemUnlock::create(3));
        loom::AutoreleasePool::current().drain();
    }
    loom::Director::reset();
}
BENCHMARK(BM_BuildItemUnlock);

}  // namespace
