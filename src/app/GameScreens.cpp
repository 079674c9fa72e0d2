#include "app/GameScreens.h"

#include "core/GameManager.h"
#include "map/EpisodeMainHooks.h"
#include "map/MapPanelHooks.h"
#include "map/NavigatePanel.h"
#include "map/OfferPanel.h"
#include "map/PagerPanel.h"
#include "map/UserPanel.h"
#include "reward/PopupSequence.h"
#include "reward/RewardHooks.h"
#include "shop/GoldBuyPopup.h"
#include "shop/ItemBuyPopup.h"
#include "shop/OfferHooks.h"
#include "shop/OutOfPopup.h"
#include "shop/SeasonOffer.h"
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

    // The out-of offers: out of wands on the map, out of marbles in the stage; a gold price above
    // the gold held opens the gold shop over them.
    EpisodeMainHooks::outOfPopup = [](POPUP_TYPE type, int stage, int step) -> BasePopup* {
        return OutOfPopup::create(type, stage, step);
    };
    StageMainHooks::outOfPopup = [](int type, int stage, int step) -> BasePopup* {
        return OutOfPopup::create(static_cast<POPUP_TYPE>(type), stage, step);
    };
    OfferHooks::goldShop = []() -> BasePopup* { return GoldBuyPopup::create(); };

    // An item the player has none of opens the item purchase popup.
    ItemBuyHooks::itemBuyPopup = [](int itemKind) -> BasePopup* { return ItemBuyPopup::create(itemKind); };

    // The map's counters, offer button, pager and navigation drawer.
    EpisodeMainHooks::userPanel = [](int gameState) -> loom::Node* { return UserPanel::create(gameState); };
    EpisodeMainHooks::offerPanel = []() -> loom::Node* { return OfferPanel::create(); };
    EpisodeMainHooks::pagerPanel = []() -> loom::Node* { return PagerPanel::create(); };
    EpisodeMainHooks::navigatePanel = []() -> loom::Node* { return NavigatePanel::create(); };
    EpisodeMainHooks::updateOfferPanel = [](loom::Node* panel) {
        if (auto* offer = dynamic_cast<OfferPanel*>(panel)) offer->onUpdateContent();
    };
    EpisodeMainHooks::resizeNavigatePanel = [](loom::Node* panel) {
        if (auto* drawer = dynamic_cast<NavigatePanel*>(panel)) drawer->onResize();
    };

    // The map's offer button opens the seasonal offer of the kind it shows.
    MapPanelHooks::seasonalOffer = [](int offerType) -> BasePopup* {
        return SeasonOffer::createFor(offerType);
    };

    // The popups on arriving at the map: gifts, daily stamp, offer, unlocks, rating, jigsaw book;
    // the sequence shows the same seasonal offer as the offer button.
    EpisodeMainHooks::popupSequence = [](EpisodeMain* map, Result result) {
        PopupSequence::onShowPopup(map, result);
    };
    RewardHooks::seasonalOffer = [](int offerType) -> BasePopup* {
        return SeasonOffer::createFor(offerType);
    };
}
