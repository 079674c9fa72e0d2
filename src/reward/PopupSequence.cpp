/*
 * Walks the map through its arrival steps: each turn gathers fresh facts, lets PopupSequenceRules
 * plan the step, uses up the one-shot notes and then shows a popup or moves straight on. The
 * position lives in the map's popupStep, while the notes are static members of EpisodeMain and so
 * outlast a single map. A shown popup ends the call, and its close callback calls onShowPopup
 * again for the next step.
 */
#include "reward/PopupSequence.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/UserInfo.h"
#include "foundation/AppActivityBridge.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "reward/DailyStamp.h"
#include "reward/ItemGift.h"
#include "reward/ItemUnlock.h"
#include "reward/RatePopup.h"
#include "reward/RatePromptRule.h"
#include "reward/RewardHooks.h"

using Action = PopupSequenceRules::Action;

void PopupSequence::onShowPopup(EpisodeMain* map, const Result&) {
    if (!map) return;
    // A step may change the scene; the map stays alive until this call is done with it.
    loom::RefPtr<EpisodeMain> held(map);
    while (true) {
        // The step count only grows, so the sequence runs at most once per visit.
        const int step = map->popupStep;
        // Advanced before the step is carried out, so the callback of a closing popup resumes
        // behind it: with the popup of step 2 on screen, popupStep is already 3.
        map->popupStep = step + 1;
        const PopupSequenceRules::Plan plan = PopupSequenceRules::planStep(step, gatherFacts());
        // Notes go before the popup is made, so a popup that cannot be built still uses up its
        // note and is not tried again from it.
        spendNotes(plan);
        switch (plan.action) {
            case Action::Idle:
                return;
            case Action::GoOn:
                break;
            case Action::Finish:
                map->endPopupSequence();
                return;
            case Action::OutOfWands:
                if (openOutOfWands(map, plan.number)) return;
                break;
            default:
                if (showStepPopup(map, makePopup(plan))) return;
                break;
        }
    }
}

PopupSequenceRules::Facts PopupSequence::gatherFacts() {
    const UserInfo* user = UserInfo::getInstance();
    PopupSequenceRules::Facts facts;
    facts.online = checkInternetConnected();
    facts.adminGiftWaiting = !EpisodeMain::m_AdminGiftList.empty();
    // front() on an empty vector is undefined, so the entry is copied only when there is one.
    if (facts.adminGiftWaiting) facts.nextAdminGift = EpisodeMain::m_AdminGiftList.front();
    facts.welcomeBackGift = EpisodeMain::m_WelcomeBackGift;
    facts.dailyGift = EpisodeMain::m_DailyGift;
    facts.allItemsUnlocked = user->checkAllItemUnlock();
    facts.offerOnSale = !PaymentConfig::getOfferPaymentList().empty();
    facts.openOffer = EpisodeMain::m_OpenOffer;
    facts.bestStage = user->bestStage;
    facts.offerType = user->offerType;
    facts.itemUnlockKind = user->getItemUnlock();
    facts.ratingDue = RatePromptRule::isDue(RatePromptRule::current());
    facts.hasWand = user->hasWandToPlay();
    facts.nextStage = EpisodeMain::m_NextStage;
    // A stage below 1 skips the lookup and gives 0, which is under kBookFromEpisode, so step 9
    // shows no book.
    facts.clearedJigsawEpisode = EpisodeMain::m_UpdateStage >= 1
                                     ? GameConfig::getInstance()->getPuzzleEpisode(EpisodeMain::m_UpdateStage)
                                     : 0;
    return facts;
}

void PopupSequence::spendNotes(const PopupSequenceRules::Plan& plan) {
    std::vector<std::string>& gifts = EpisodeMain::m_AdminGiftList;
    // Removes the entry the plan was made from; plan.giftIdx holds its own copy, so the popup
    // still gets the index.
    if (plan.takeAdminGift && !gifts.empty()) gifts.erase(gifts.begin());
    if (plan.clearWelcomeBack) EpisodeMain::m_WelcomeBackGift = false;
    if (plan.clearDailyGift) EpisodeMain::m_DailyGift = false;
    if (plan.clearOpenOffer) EpisodeMain::m_OpenOffer = false;
}

BasePopup* PopupSequence::makePopup(const PopupSequenceRules::Plan& plan) {
    switch (plan.action) {
        case Action::AdminGift:
            return ItemGift::create(POPUP_ADMIN_GIFT, plan.giftIdx);
        case Action::WelcomeBackGift:
            return ItemGift::create(POPUP_WELCOME_BACK, "");
        case Action::DailyStamp:
            return DailyStamp::create();
        case Action::SeasonalOffer:
            return RewardHooks::seasonalOffer ? RewardHooks::seasonalOffer(plan.number) : nullptr;
        case Action::ItemUnlock:
            return ItemUnlock::create(plan.number);
        case Action::RatePrompt:
            return RatePopup::create();
        case Action::JigsawBook:
            return EpisodeMainHooks::jigsawBook ? EpisodeMainHooks::jigsawBook(plan.number) : nullptr;
        default:
            return nullptr;
    }
}

bool PopupSequence::showStepPopup(EpisodeMain* map, BasePopup* popup) {
    // Null covers an unset hook as well as a factory that failed; false sends the loop on to the
    // next step.
    if (!popup) return false;
    loom::RefPtr<EpisodeMain> self(map);
    // The callback owns a reference to the map, so self is still valid whenever the popup closes.
    popup->closeCallback = [self](Result result) {
        // A map that has left the screen runs no more of its sequence.
        if (self->isRunning()) self->onShowPopup(result);
    };
    GameManager::getInstance()->showPopup(popup, false);
    return true;
}

bool PopupSequence::openOutOfWands(EpisodeMain* map, int stage) {
    GameManager* manager = GameManager::getInstance();
    const std::size_t before = manager->getPopupTags().size();
    map->showPopupOutOfBrush(stage);
    // Without an offer on screen the sequence goes on rather than stalling here.
    return manager->getPopupTags().size() > before;
}
