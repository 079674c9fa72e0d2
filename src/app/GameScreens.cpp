#include "app/GameScreens.h"

#include "core/GameManager.h"
#include "map/EpisodeMainHooks.h"
#include "reward/PopupSequence.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/GameTutorial.h"
#include "stage/ItemTutorial.h"
#include "stage/StageCardHooks.h"
#include "stage/StageClear.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageMainHooks.h"
#include "stage/StageStart.h"
#include "stage/StageTutorial.h"
#include "stage/StepClear.h"

void GameScreens::install() {
    // The map's pot opens the stage card; its Play starts the stage through the loading flows.
    EpisodeMainHooks::stageStart = [](int stage) -> BasePopup* { return StageStart::create(stage); };
    StageCardHooks::m_StageLoader = [](int stage, int step, bool fresh) {
        GameManager::getInstance()->stageLoading(stage, step, fresh);
    };

    // The stage scene's notices and result cards.
    StageMainHooks::stepClear = [](int step) -> BasePopup* { return StepClear::create(step); };
    StageMainHooks::stageClear = []() -> BasePopup* { return StageClear::create(); };
    StageMainHooks::stageComplete = [](int stage) -> BasePopup* { return StageComplete::create(stage); };
    StageMainHooks::stageFailed = [](int stage, int failReason) -> BasePopup* {
        return StageFailed::create(stage, failReason);
    };

    // The popups on arriving at the map: gifts, daily stamp, offer, unlocks, rating, jigsaw book.
    EpisodeMainHooks::popupSequence = [](EpisodeMain* map, Result result) {
        PopupSequence::onShowPopup(map, result);
    };

    // The board's tutorial on the first stages and on each item's first use.
    BoardTutorialHooks::stageTutorial = [](const std::vector<int>& pages) -> loom::Node* {
        return StageTutorial::create(pages);
    };
    BoardTutorialHooks::itemTutorial = [](int itemKind) -> loom::Node* {
        return ItemTutorial::create(itemKind);
    };

    // The game tutorial pages of the map, the first stage card and the jigsaw book.
    EpisodeMainHooks::gameTutorial = [](const std::vector<int>& ids) -> loom::Node* {
        return GameTutorial::create(ids);
    };
    StageCardHooks::m_TutorialMaker = [](const std::vector<int>& ids) -> loom::Node* {
        return GameTutorial::create(ids);
    };
}
