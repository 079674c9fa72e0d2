// The stored settings file at launch: the game starts on it as the phone starts it (load hook,
// launch sequence, splash, sign-in scene, Play without a connection), opens the map, starts the
// first stage, comes back to the map after a finished episode, and goes to the background and back.
// Whatever the file holds, the player's numbers and the counts the game keeps there are read within
// their ranges.
#include <cstdint>

#include "core/GameApplication.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/LoginScene.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"
#include "foundation/SpriteButton.h"
#include "fuzz/FuzzSupport.h"
#include "map/EpisodeMain.h"
#include "reward/RatePromptRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::freshInstall();
    fuzz::writeFile(fuzz::writableDir() + "settings.json", fuzz::text(data, size));
    loom::Settings::getInstance()->reload();

    loom::Application* app = fuzz::application();
    fuzz::require(app->didFinishLaunching(), "the game launches whatever its settings say");
    GameManager* manager = GameManager::getInstance();
    fuzz::requirePlayerInRange();
    fuzz::runFrames(2);
    // The game-services sign-in answers, as the activity would.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_game_center");
    fuzz::runFrames(20);
    if (auto* signIn = dynamic_cast<LoginScene*>(fuzz::mainLayer())) {
        if (signIn->getPlayButton()) fuzz::tap(signIn->getPlayButton());
    }
    fuzz::runFrames(60);
    fuzz::require(manager->getCurrentSceneType() == SCENE_EPISODE, "Play without a connection opens the map");

    manager->stageLoading(1, 1, true);
    fuzz::runFrames(60);
    fuzz::require(
        GameRanges::kCount.contains(loom::Settings::getInstance()->getInt64("stage_interstitial", 0) - 1),
        "the stage starts counted go on from a count");
    EpisodeMain::m_EpisodeCompleted = true;
    const RatePromptRule::Facts facts = RatePromptRule::current();
    fuzz::require(GameRanges::kEpisode.contains(facts.lastOpenEpisode) &&
                      GameRanges::kMoment.contains(facts.ratedAt) &&
                      GameRanges::kMoment.contains(facts.laterAt),
                  "the rating prompt reads an episode and moments");
    manager->changeScene(SCENE_EPISODE);
    fuzz::runFrames(120);
    fuzz::requirePlayerInRange();

    app->didEnterBackground();
    app->willEnterForeground();
    fuzz::runFrames(30);
    return 0;
}
