#include "app/GameScreens.h"

#include "core/GameManager.h"
#include "map/EpisodeMainHooks.h"
#include "stage/StageCardHooks.h"
#include "stage/StageClear.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageMainHooks.h"
#include "stage/StageStart.h"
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
}
