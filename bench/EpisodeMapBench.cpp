// What the episode map costs: opening it (layout, pots with their stage pictures, portals, the
// scroll start) for a ten-pot and a twenty-pot episode, a frame of the open map, and the pure
// plan and picture rules behind it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPlayers.h"
#include "core/GameConfig.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "map/EpisodeMain.h"
#include "map/StageMapPlan.h"
#include "map/StagePicture.h"

namespace {

struct MapWorld {
    explicit MapWorld(int episode) {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        GameConfig::getInstance()->setContentSize(1100, 640);
        GameConfig::getInstance()->setStageJson();
        playerOn(episode);
    }
    ~MapWorld() {
        loom::Director::reset();
        UserInfo::destroyInstance();
    }
};

// Warm caches: the pictures and fonts are loaded by the first visit, as in the game.
void BM_OpenMap(benchmark::State& state) {
    MapWorld world(static_cast<int>(state.range(0)));
    loom::Director* director = loom::Director::getInstance();
    director->runWithScene(EpisodeMain::createScene());
    director->mainLoop(1.0 / 60);
    for (auto _ : state) {
        director->replaceScene(EpisodeMain::createScene());
        director->mainLoop(1.0 / 60);
    }
}
BENCHMARK(BM_OpenMap)->Arg(1)->Arg(12);

void BM_OpenMapFrame(benchmark::State& state) {
    MapWorld world(12);
    loom::Director::getInstance()->runWithScene(EpisodeMain::createScene());
    for (auto _ : state) loom::Director::getInstance()->mainLoop(1.0 / 60);
}
BENCHMARK(BM_OpenMapFrame);

void BM_StageMapPlan(benchmark::State& state) {
    std::vector<int> stages;
    for (int stage = 201; stage <= 220; ++stage) stages.push_back(stage);
    for (auto _ : state) benchmark::DoNotOptimize(StageMapPlan::make(stages, 210, 210, 210, false));
}
BENCHMARK(BM_StageMapPlan);

void BM_StagePictureSquares(benchmark::State& state) {
    std::string picture;
    for (int i = 0; i < 225; ++i) picture += (i * 7 % 3 == 0) ? '1' : '0';
    const std::string definition = "{\"colorinfo\":\"" + picture + "\"}";
    for (auto _ : state) benchmark::DoNotOptimize(StagePicture::squares(StagePicture::colorInfo(definition)));
}
BENCHMARK(BM_StagePictureSquares);

}  // namespace
