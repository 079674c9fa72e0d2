// What the map's panels cost: building the drawer's episode page (36 cards, the visible ones
// drawn), a frame of the user panel counting down, and a player-state change reaching the counters.
#include <benchmark/benchmark.h>

#include "core/GameConfig.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "foundation/LanguageManager.h"
#include "map/NavigateContent.h"
#include "map/UserPanel.h"

namespace {

// Times the map's panels against one prepared world. Each benchmark builds its own PanelWorld,
// which clears the shared director and player state, fills in twelve episodes and a part-full wand
// counter, and runs an empty scene. The loops then hang a page or panel on that scene and drive
// frames or events by hand.
struct PanelWorld {
    PanelWorld() {
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        GameConfig::getInstance()->setContentSize(1100, 640);
        UserInfo::destroyInstance();
        UserInfo* user = UserInfo::getInstance();
        for (int episode = 1; episode <= 12; ++episode) {
            loom::RefPtr<UserEpisode> record(UserEpisode::create());
            record->episode = episode;
            user->episodes.push_back(record);
        }
        // Shares the last record pushed, episode 12, so the loop above must have added at least
        // one.
        user->currentEpisode = user->episodes.back();
        user->brush = 3;
        user->brushTime = 100;
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    ~PanelWorld() {
        // Let go before the reset; as a member it would otherwise hold the scene until after this
        // destructor's body, past the director's teardown.
        scene = nullptr;
        loom::Director::reset();
        UserInfo::destroyInstance();
    }
    loom::RefPtr<loom::Scene> scene;
};

void BM_BuildEpisodePage(benchmark::State& state) {
    PanelWorld world;
    for (auto _ : state) {
        NavigateContent* page = NavigateContent::create();
        world.scene->addChild(page);
        world.scene->removeChild(page, true);
        // The page is already detached, so this frame runs without it; the timing covers create,
        // attach, detach and one frame.
        loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
}
BENCHMARK(BM_BuildEpisodePage);

void BM_UserPanelFrame(benchmark::State& state) {
    PanelWorld world;
    world.scene->addChild(UserPanel::create(0));
    for (auto _ : state) loom::Director::getInstance()->mainLoop(1.0 / 60);
}
BENCHMARK(BM_UserPanelFrame);

void BM_UserInfoChange(benchmark::State& state) {
    PanelWorld world;
    world.scene->addChild(UserPanel::create(0));
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    UserInfo* user = UserInfo::getInstance();
    loom::EventDispatcher* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // A spend changes the numbers without a float.
        --user->coin;
        // No frame runs inside the loop, so only the coin change and the dispatch with its
        // listeners are timed.
        dispatcher->dispatchCustomEvent("update_userinfo", nullptr);
    }
}
BENCHMARK(BM_UserInfoChange);

}  // namespace
