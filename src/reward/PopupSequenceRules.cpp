/*
 * Turns a step number and a set of facts into a plan without touching any game state, so the same
 * input gives the same plan. The caller goes through steps 0 to 10 in order, and flags in the plan
 * tell it which one-shot notes to use up.
 */
#include "reward/PopupSequenceRules.h"

namespace {

// Leaves the note flags false; a step that uses up a note sets its flag afterwards.
PopupSequenceRules::Plan show(PopupSequenceRules::Action action, int number = 0) {
    PopupSequenceRules::Plan plan;
    plan.action = action;
    plan.number = number;
    return plan;
}

}  // namespace

PopupSequenceRules::Plan PopupSequenceRules::planStep(int step, const Facts& facts) {
    using A = Action;
    if (step < 0 || step > kLastStep) return show(A::Idle);
    switch (step) {
        case 0:
            return adminGiftStep(facts);
        case 2:
            // Offline the flag is not cleared, so the gift can still come up on a later visit.
            if (facts.welcomeBackGift && facts.online) {
                Plan plan = show(A::WelcomeBackGift);
                plan.clearWelcomeBack = true;
                return plan;
            }
            return show(A::GoOn);
        case 3:
            if (facts.dailyGift && facts.online && facts.allItemsUnlocked) {
                Plan plan = show(A::DailyStamp);
                plan.clearDailyGift = true;
                return plan;
            }
            return show(A::GoOn);
        case 4:
            return offerStep(facts);
        case 5:
            return facts.itemUnlockKind >= 1 ? show(A::ItemUnlock, facts.itemUnlockKind) : show(A::GoOn);
        case 7:
            return facts.ratingDue ? show(A::RatePrompt) : show(A::GoOn);
        case 8:
            // && binds tighter than ?:, so both conditions decide: no wand and nextStage 12 plan
            // OutOfWands with number 12, while nextStage 0 goes on.
            return !facts.hasWand && facts.nextStage >= 1 ? show(A::OutOfWands, facts.nextStage)
                                                            : show(A::GoOn);
        case 9:
            return facts.clearedJigsawEpisode >= kBookFromEpisode
                       ? show(A::JigsawBook, facts.clearedJigsawEpisode)
                       : show(A::GoOn);
        case 10:
            return show(A::Finish);
        default:
            // Steps 1 and 6 show nothing.
            return show(A::GoOn);
    }
}

PopupSequenceRules::Plan PopupSequenceRules::adminGiftStep(const Facts& facts) {
    if (!facts.online || !facts.adminGiftWaiting) return show(Action::GoOn);
    // One gift per visit; the entry is used up even when it stands for none.
    Plan plan = isShownGiftEntry(facts.nextAdminGift) ? show(Action::AdminGift) : show(Action::GoOn);
    // An entry of a single space therefore plans GoOn with takeAdminGift set, and the entry behind
    // it waits for another visit.
    plan.takeAdminGift = true;
    if (plan.action == Action::AdminGift) plan.giftIdx = facts.nextAdminGift;
    return plan;
}

PopupSequenceRules::Plan PopupSequenceRules::offerStep(const Facts& facts) {
    if (!facts.offerOnSale || !facts.openOffer || facts.bestStage < kOfferFromStage)
        return show(Action::GoOn);
    // Once per run of the process, even when this offer type has no popup.
    Plan plan =
        hasOfferPopup(facts.offerType) ? show(Action::SeasonalOffer, facts.offerType) : show(Action::GoOn);
    plan.clearOpenOffer = true;
    return plan;
}

bool PopupSequenceRules::isShownGiftEntry(const std::string& entry) {
    return !entry.empty() && entry != " ";
}

// Type 3, for one, gives GoOn in offerStep yet still clears the open-offer note there.
bool PopupSequenceRules::hasOfferPopup(int offerType) {
    return offerType == 1 || offerType == 2 || offerType == 4;
}
