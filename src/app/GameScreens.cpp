#include "app/GameScreens.h"

#include "core/GameManager.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsawbook/CompletePuzzle.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "jigsawbook/JigsawPuzzle.h"
#include "map/EpisodeMainHooks.h"
#include "reward/ItemUnlock.h"
#include "reward/PopupSequence.h"
#include "shop/ItemBuyPopup.h"
#include "shop/UserBuyPopup.h"
#include "stage/ItemBuyHooks.h"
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

    // The map's jigsaw book; its Play starts the jigsaw through the loading flows.
    EpisodeMainHooks::jigsawBook = [](int episode) -> BasePopup* { return JigsawPuzzle::create(episode); };

    // A finished jigsaw reports itself and congratulates the player.
    JigsawHooks::completePuzzle = [](int stage, int step, int startTime) -> BasePopup* {
        return CompletePuzzle::create(stage, step, startTime);
    };

    // The jigsaw unlock popup sends a player short of pieces to the piece shop.
    JigsawBookHooks::buyPopup = [](POPUP_TYPE type) -> BasePopup* { return UserBuyPopup::create(type); };

    // The book hands out the 100-piece gift once its piece tutorial has closed.
    JigsawBookHooks::itemUnlock = [](int item) -> BasePopup* { return ItemUnlock::create(item); };

    // An item the player has none of opens the item purchase popup.
    ItemBuyHooks::itemBuyPopup = [](int itemKind) -> BasePopup* { return ItemBuyPopup::create(itemKind); };

    // The popups on arriving at the map: gifts, daily stamp, offer, unlocks, rating, jigsaw book.
    EpisodeMainHooks::popupSequence = [](EpisodeMain* map, Result result) {
        PopupSequence::onShowPopup(map, result);
    };
}
