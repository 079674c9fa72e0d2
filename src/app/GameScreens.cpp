#include "app/GameScreens.h"

#include "core/GameManager.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsawbook/CompletePuzzle.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "jigsawbook/JigsawPuzzle.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "map/InboxContent.h"
#include "map/MapPanelHooks.h"
#include "map/NavigatePanel.h"
#include "map/OfferPanel.h"
#include "map/PagerPanel.h"
#include "map/RankContent.h"
#include "map/SendRequest.h"
#include "map/UserPanel.h"
#include "reward/ItemUnlock.h"
#include "reward/PopupSequence.h"
#include "reward/RewardHooks.h"
#include "shop/GoldBuyPopup.h"
#include "shop/ItemBuyPopup.h"
#include "shop/LanguagePopup.h"
#include "shop/OfferHooks.h"
#include "shop/OutOfPopup.h"
#include "shop/SeasonOffer.h"
#include "shop/UserBuyPopup.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/GamePanelHooks.h"
#include "stage/GameTutorial.h"
#include "stage/ItemBuyHooks.h"
#include "stage/ItemTutorial.h"
#include "stage/JigsawOptionBar.h"
#include "stage/OptionPanel.h"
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
    // What the stage scene leaves for the map's next visit.
    StageMainHooks::notePlayedStage = [](int stage) { EpisodeMain::m_PlayedStage = stage; };
    StageMainHooks::noteNextStage = [](int stage) { EpisodeMain::m_NextStage = stage; };

    // The out-of offers: out of wands on the map, out of marbles in the stage; a gold price above
    // the gold held opens the gold shop over them.
    EpisodeMainHooks::outOfPopup = [](POPUP_TYPE type, int stage, int step) -> BasePopup* {
        return OutOfPopup::create(type, stage, step);
    };
    StageMainHooks::outOfPopup = [](int type, int stage, int step) -> BasePopup* {
        return OutOfPopup::create(static_cast<POPUP_TYPE>(type), stage, step);
    };
    OfferHooks::goldShop = []() -> BasePopup* { return GoldBuyPopup::create(); };
    // The map's jigsaw book; its Play starts the jigsaw through the loading flows.
    EpisodeMainHooks::jigsawBook = [](int episode) -> BasePopup* { return JigsawPuzzle::create(episode); };

    // A finished jigsaw reports itself and congratulates the player.
    JigsawHooks::completePuzzle = [](int stage, int step, int startTime) -> BasePopup* {
        return CompletePuzzle::create(stage, step, startTime);
    };

    // The jigsaw scene's option button with its bar.
    JigsawHooks::optionPanel = [](int) -> loom::Node* { return makeJigsawOptionBar(); };

    // The jigsaw unlock popup sends a player short of pieces to the piece shop.
    JigsawBookHooks::buyPopup = [](POPUP_TYPE type) -> BasePopup* { return UserBuyPopup::create(type); };

    // The book hands out the 100-piece gift once its piece tutorial has closed.
    JigsawBookHooks::itemUnlock = [](int item) -> BasePopup* { return ItemUnlock::create(item); };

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

    // The map's counters open the gold shop and the wand and piece shop.
    MapPanelHooks::goldShop = []() -> BasePopup* { return GoldBuyPopup::create(); };
    MapPanelHooks::userBuyShop = [](POPUP_TYPE type) -> BasePopup* { return UserBuyPopup::create(type); };

    // The map's offer button opens the seasonal offer of the kind it shows.
    MapPanelHooks::seasonalOffer = [](int offerType) -> BasePopup* {
        return SeasonOffer::createFor(offerType);
    };
    // The option button: the settings on the map, the sliding bar in the stage.
    EpisodeMainHooks::optionPanel = [](int gameState) -> loom::Node* {
        return OptionPanel::create(static_cast<GameState>(gameState));
    };
    GamePanelHooks::optionBar = []() -> loom::Node* { return OptionPanel::create(GAME_STATE_STAGE); };

    // The map's language choice for a new player.
    EpisodeMainHooks::languagePopup = []() -> BasePopup* { return LanguagePopup::create(); };

    // The popups on arriving at the map: gifts, daily stamp, offer, unlocks, rating, jigsaw book.
    EpisodeMainHooks::popupSequence = [](EpisodeMain* map, Result result) {
        PopupSequence::onShowPopup(map, result);
    };
    // The popup sequence's seasonal offer.
    RewardHooks::seasonalOffer = [](int offerType) -> BasePopup* {
        return SeasonOffer::createFor(offerType);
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

    // The drawer's rankings page.
    MapPanelHooks::rankContent = []() -> loom::Node* { return RankContent::create(); };

    // Asking friends for wands from the out-of-wands offer.
    OfferHooks::askFriends = []() -> BasePopup* { return SendRequest::create(); };
    // The drawer's messages page: inbox, sending wands and invites.
    MapPanelHooks::inboxContent = []() -> loom::Node* { return InboxContent::create(); };
}
