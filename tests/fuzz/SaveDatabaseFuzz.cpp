// The save database "gknotsave.db3" as a launch finds it, next to stored settings that cache a
// player's counters: the store starts on the bytes, the player goes on without a connection to the
// map and into the first stage, and the game goes to the background. The map opens, and no cached
// counter falls back to a new player's.
#include <cstdint>

#include "core/DatabaseUtil.h"
#include "core/GameManager.h"
#include "engine/core/Application.h"
#include "engine/services/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char kCachedCounters[] =
    R"({"user_coin":500,"user_piece":52,"user_stage":30,"user_puzzle":2,"user_brush":3,)"
    R"("user_brush_max":6,"user_brush_time":1699999900,"user_idx":"u7","player_id":"p7"})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::freshInstall();
    fuzz::writeFile(fuzz::writableDir() + DatabaseUtil::kFileName, fuzz::text(data, size));
    fuzz::writeFile(fuzz::writableDir() + "settings.json", kCachedCounters);
    loom::Settings* settings = loom::Settings::getInstance();
    settings->reload();

    DatabaseUtil::getInstance()->init();
    GameManager* manager = GameManager::getInstance();
    manager->connect();
    fuzz::runFrames(30);
    fuzz::require(manager->getCurrentSceneType() == SCENE_EPISODE, "the map opens whatever the store holds");
    fuzz::requirePlayerInRange();
    manager->stageLoading(1, 1, true);
    fuzz::runFrames(60);
    fuzz::application()->didEnterBackground();

    fuzz::require(settings->getInt("user_coin", 0) == 500, "the cached gold stays");
    fuzz::require(settings->getInt("user_piece", 0) == 52, "the cached jigsaw pieces stay");
    fuzz::require(settings->getInt("user_stage", 0) >= 30, "the best stage never goes back");
    fuzz::require(settings->getInt("user_puzzle", 0) == 2, "the cached jigsaw count stays");
    fuzz::require(settings->getInt("user_brush_max", 0) == 6, "the cached wand maximum stays");
    return 0;
}
