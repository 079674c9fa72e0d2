// What the items cost: the recommendation over the largest board (asked every 15 s by the HUD),
// the random view's picks, and a frame of the item bar that starts a recommendation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/CommonUtil.h"
#include "stage/CellStatus.h"
#include "stage/IngameItemPanel.h"
#include "stage/ItemAimRules.h"
#include "stage/ItemKind.h"
#include "stage/ItemRecommendRules.h"
#include "stage/StageInfo.h"

namespace {

// A 20 x 20 board with every other cell touched, the worst case for the gap searches.
std::vector<ItemRecommendRules::Cell> halfTouchedBoard() {
    std::vector<ItemRecommendRules::Cell> cells(400);
    for (std::size_t index = 0; index < cells.size(); ++index)
        cells[index] = index % 2 ? ItemRecommendRules::Cell{CELL_PAINTED, true} : ItemRecommendRules::Cell{};
    return cells;
}

void BM_RecommendationOnTheLargestBoard(benchmark::State& state) {
    const std::vector<ItemRecommendRules::Cell> cells = halfTouchedBoard();
    const auto unlocked = [](int) { return true; };
    for (auto _ : state) benchmark::DoNotOptimize(ItemRecommendRules::candidates(cells, 20, 20, unlocked));
}
BENCHMARK(BM_RecommendationOnTheLargestBoard);

void BM_RandomViewPicks(benchmark::State& state) {
    std::vector<bool> usable(400, false);
    usable[17] = usable[230] = usable[399] = true;
    CommonUtil::seedRandom(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ItemAimRules::randomViewTargets(usable, [] { return CommonUtil::getRandom(1, 100); }));
}
BENCHMARK(BM_RandomViewPicks);

void BM_ItemBarFrameStartingARecommendation(benchmark::State& state) {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    const std::string none(100, '0');
    GameManager::stageInfo =
        StageInfo::create(12,
                          "{\"baseinfo\":\"10;10;1\",\"colorinfo\":\"" + std::string(100, '1') +
                              "\",\"randominfo\":\"" + none + "\",\"openinfo\":\"" + none + "\"}",
                          1, 0);
    loom::RefPtr<loom::Scene> scene(loom::Scene::create());
    loom::Director::getInstance()->runWithScene(scene.get());
    loom::RefPtr<IngameItemPanel> bar(IngameItemPanel::create());
    scene->addChild(bar.get());
    for (auto _ : state) {
        // A fresh recommendation every frame: the glow and the arrow start over, as on a resize.
        bar->onItemRecommend(ITEM_STONE);
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    bar = nullptr;
    scene = nullptr;
    GameManager::stageInfo = nullptr;
    loom::Director::reset();
}
BENCHMARK(BM_ItemBarFrameStartingARecommendation);

}  // namespace
