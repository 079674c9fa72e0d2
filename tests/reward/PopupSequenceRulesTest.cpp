/*
 * Checks the rules that decide which popup the map shows next, with no scene or network involved.
 * planStep() takes a step number and a set of facts and returns a plan: an action, its number or
 * gift index, and flags for the mailbox notes it uses up. The plan changes nothing itself; the
 * caller has to apply the flags, and walk() does so in the map's place to compare whole sequences.
 * The other tests ask for single steps and vary one condition at a time around a player for whom
 * no popup is due.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "reward/PopupSequenceRules.h"

namespace {

using Action = PopupSequenceRules::Action;
using Facts = PopupSequenceRules::Facts;

// One popup of a walk: what it is and its number or gift index.
struct Shown {
    Action action;
    std::string what;
    // Needed to compare whole lists of popups, since vector equality compares element by element.
    bool operator==(const Shown& other) const { return action == other.action && what == other.what; }
};

// Lets GoogleTest print a readable list when a walk differs. It has to stay in the namespace of
// Shown to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << static_cast<int>(shown.action) << ":" << shown.what;
}

// The map's mailbox as a walk changes it.
struct Mailbox {
    std::deque<std::string> gifts;
    bool welcomeBack = false;
    bool daily = false;
    // Starts out true, unlike the other notes: this one permits the offer until it has been used
    // up, whereas the others announce something waiting.
    bool openOffer = true;
};

// Runs the steps from 0 as the map does when every popup simply closes: the popups in order, and
// the mailbox left behind. Stops at the out-of-wands offer or the end.
std::vector<Shown> walk(Facts facts, Mailbox& mailbox) {
    // The facts are a copy that each step overwrites, while the mailbox is the caller's own and
    // keeps the changes.
    std::vector<Shown> shown;
    for (int step = 0; step <= PopupSequenceRules::kLastStep; ++step) {
        // Read again at each step, because an earlier step may have used up a note. The front is
        // touched only when there is a gift.
        facts.adminGiftWaiting = !mailbox.gifts.empty();
        facts.nextAdminGift = mailbox.gifts.empty() ? "" : mailbox.gifts.front();
        facts.welcomeBackGift = mailbox.welcomeBack;
        facts.dailyGift = mailbox.daily;
        facts.openOffer = mailbox.openOffer;
        const PopupSequenceRules::Plan plan = PopupSequenceRules::planStep(step, facts);
        // The flags are applied before the GoOn check, because a step can use something up without
        // showing a popup, as with a gift of one space. A plan may ask for a gift to be taken only
        // while one is waiting, as pop_front needs a non-empty queue.
        if (plan.takeAdminGift) mailbox.gifts.pop_front();
        if (plan.clearWelcomeBack) mailbox.welcomeBack = false;
        if (plan.clearDailyGift) mailbox.daily = false;
        if (plan.clearOpenOffer) mailbox.openOffer = false;
        if (plan.action == Action::GoOn) continue;
        // Gifts are told apart by their index, the other popups by their number, which is 0 where
        // the action has none.
        shown.push_back(
            {plan.action, plan.action == Action::AdminGift ? plan.giftIdx : std::to_string(plan.number)});
        if (plan.action == Action::OutOfWands || plan.action == Action::Finish) break;
    }
    return shown;
}

// The baseline: walked with an empty mailbox, these facts lead straight to Finish. Each test then
// changes only the conditions it is about.
Facts settledPlayer() {
    Facts facts;
    facts.online = true;
    facts.allItemsUnlocked = true;
    facts.bestStage = 30;
    facts.hasWand = true;
    return facts;
}

TEST(PopupSequenceRules, WalksTheStepsInTheirOrder) {
    struct WalkCase {
        const char* name;
        Facts facts;
        Mailbox mailbox;
        std::vector<Shown> shown;
        std::deque<std::string> giftsLeft;
    };
    Facts nothing = settledPlayer();

    // Best stage 5 is too low for the offer and a locked item holds back the stamp, although the
    // mailbox has both ready.
    Facts stageFive = settledPlayer();
    stageFive.bestStage = 5;
    stageFive.allItemsUnlocked = false;
    stageFive.itemUnlockKind = 1;
    stageFive.nextStage = 6;

    // Meets the condition of every popup except the out-of-wands offer, which would end the walk
    // early.
    Facts everything = settledPlayer();
    everything.offerOnSale = true;
    everything.offerType = 2;
    everything.itemUnlockKind = 4;
    everything.ratingDue = true;
    everything.nextStage = 21;
    everything.clearedJigsawEpisode = 2;

    // Differs from the previous facts in the connection alone, so whatever is missing from its
    // walk is missing for that reason.
    Facts offline = everything;
    offline.online = false;

    // The cleared jigsaw is there to be missed: the out-of-wands offer comes before step 9 and
    // ends the walk, so no book is shown.
    Facts noWands = settledPlayer();
    noWands.hasWand = false;
    noWands.nextStage = 12;
    noWands.clearedJigsawEpisode = 2;

    // Having no wands is not enough for the offer; a next stage has to be pending as well.
    Facts wandsButNoPending = settledPlayer();
    wandsButNoPending.hasWand = false;

    // A walk passes the gift step once, so it takes at most one entry from the list: of g1 and g2,
    // g2 is left. An entry dropped without a popup counts too, which is why " " goes and "8" still
    // waits for another walk.
    const WalkCase cases[] = {
        {"nothing to show", nothing, {}, {{Action::Finish, "0"}}, {}},
        {"stage 5 cleared: one gift, no stamp before the items, the potion notice, then the stage",
         stageFive,
         {{"g1", "g2"}, false, true, true},
         {{Action::AdminGift, "g1"}, {Action::ItemUnlock, "1"}, {Action::Finish, "0"}},
         {"g2"}},
        {"every popup in turn",
         everything,
         {{"7"}, true, true, true},
         {{Action::AdminGift, "7"},
          {Action::WelcomeBackGift, "0"},
          {Action::DailyStamp, "0"},
          {Action::SeasonalOffer, "2"},
          {Action::ItemUnlock, "4"},
          {Action::RatePrompt, "0"},
          {Action::JigsawBook, "2"},
          {Action::Finish, "0"}},
         {}},
        {"offline: no gifts and no stamp, and the gifts wait",
         offline,
         {{"7"}, true, true, true},
         {{Action::SeasonalOffer, "2"},
          {Action::ItemUnlock, "4"},
          {Action::RatePrompt, "0"},
          {Action::JigsawBook, "2"},
          {Action::Finish, "0"}},
         {"7"}},
        {"a gift of one space is dropped silently", nothing, {{" ", "8"}}, {{Action::Finish, "0"}}, {"8"}},
        {"a gift of two spaces is a gift",
         nothing,
         {{"  "}},
         {{Action::AdminGift, "  "}, {Action::Finish, "0"}},
         {}},
        {"an empty gift entry is dropped", nothing, {{""}}, {{Action::Finish, "0"}}, {}},
        {"a pending stage without wands: the offer ends the sequence",
         noWands,
         {},
         {{Action::OutOfWands, "12"}},
         {}},
        {"no wands but nothing pending", wandsButNoPending, {}, {{Action::Finish, "0"}}, {}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The walk empties the mailbox as it goes, so it works on a copy of the constant case.
        Mailbox mailbox = c.mailbox;
        EXPECT_EQ(walk(c.facts, mailbox), c.shown);
        EXPECT_EQ(mailbox.gifts, c.giftsLeft);
    }
}

TEST(PopupSequenceRules, TheOfferWaitsForStageTenAndShowsOncePerRun) {
    struct OfferCase {
        const char* name;
        int bestStage;
        int offerType;
        bool onSale;
        bool openOffer;
        Action action;
        bool spent;
    };
    // The limit lies between best stage 9 and 10. When a condition is not met, the offer stays
    // open for later; type 3 meets them all and is used up although it has no popup.
    const OfferCase cases[] = {
        {"best stage 9", 9, 1, true, true, Action::GoOn, false},
        {"best stage 10, Black Friday", 10, 1, true, true, Action::SeasonalOffer, true},
        {"Christmas", 40, 2, true, true, Action::SeasonalOffer, true},
        {"Easter", 40, 4, true, true, Action::SeasonalOffer, true},
        {"a type without a popup still uses the offer up", 40, 3, true, true, Action::GoOn, true},
        {"no offer on sale", 40, 1, false, true, Action::GoOn, false},
        {"already shown in this run", 40, 1, true, false, Action::GoOn, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        Facts facts = settledPlayer();
        facts.bestStage = c.bestStage;
        facts.offerType = c.offerType;
        facts.offerOnSale = c.onSale;
        facts.openOffer = c.openOffer;
        // Step 4 is the one that decides about the seasonal offer.
        const PopupSequenceRules::Plan plan = PopupSequenceRules::planStep(4, facts);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.clearOpenOffer, c.spent);
        // The number tells the map which offer to open, so it matters only when one is shown.
        if (c.action == Action::SeasonalOffer) {
            EXPECT_EQ(plan.number, c.offerType);
        }
    }
}

TEST(PopupSequenceRules, EachStepAsksForItsOwnConditions) {
    struct StepCase {
        const char* name;
        int step;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(Facts&);
        Action action;
    };
    // Steps 1 and 6 are given the fact that the step after them acts on, to show that they ignore
    // it. The jigsaw book starts with episode 2, so episode 1 goes on. Step 10 finishes the
    // sequence, and later numbers are idle, so asking again does not finish it twice.
    const StepCase cases[] = {
        {"welcome back, online", 2, [](Facts& f) { f.welcomeBackGift = true; }, Action::WelcomeBackGift},
        {"welcome back, offline", 2,
         [](Facts& f) {
             f.welcomeBackGift = true;
             f.online = false;
         },
         Action::GoOn},
        {"stamp due, items all unlocked", 3, [](Facts& f) { f.dailyGift = true; }, Action::DailyStamp},
        {"stamp due, an item still locked", 3,
         [](Facts& f) {
             f.dailyGift = true;
             f.allItemsUnlocked = false;
         },
         Action::GoOn},
        {"stamp due, offline", 3,
         [](Facts& f) {
             f.dailyGift = true;
             f.online = false;
         },
         Action::GoOn},
        {"no item due", 5, [](Facts&) {}, Action::GoOn},
        {"rating not due", 7, [](Facts&) {}, Action::GoOn},
        {"rating due", 7, [](Facts& f) { f.ratingDue = true; }, Action::RatePrompt},
        {"jigsaw of episode 1", 9, [](Facts& f) { f.clearedJigsawEpisode = 1; }, Action::GoOn},
        {"jigsaw of episode 3", 9, [](Facts& f) { f.clearedJigsawEpisode = 3; }, Action::JigsawBook},
        {"the empty step 1", 1, [](Facts& f) { f.welcomeBackGift = true; }, Action::GoOn},
        {"the empty step 6", 6, [](Facts& f) { f.ratingDue = true; }, Action::GoOn},
        {"the last step", 10, [](Facts&) {}, Action::Finish},
        {"past the last step", 11, [](Facts&) {}, Action::Idle},
        {"far past the last step", 40, [](Facts&) {}, Action::Idle},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh facts for each row, so that one row's change does not carry over into the next.
        Facts facts = settledPlayer();
        c.change(facts);
        EXPECT_EQ(PopupSequenceRules::planStep(c.step, facts).action, c.action);
    }
}

TEST(PopupSequenceRules, OneShotNotesAreSpentOnlyWhenTheirPopupShows) {
    Facts facts = settledPlayer();
    facts.welcomeBackGift = true;
    facts.dailyGift = true;
    // The same facts serve both steps, as each looks only at its own note.
    EXPECT_TRUE(PopupSequenceRules::planStep(2, facts).clearWelcomeBack);
    EXPECT_TRUE(PopupSequenceRules::planStep(3, facts).clearDailyGift);
    // Offline, neither popup shows and both notes must survive, or the player would lose the gift
    // and the stamp without having seen them.
    facts.online = false;
    EXPECT_FALSE(PopupSequenceRules::planStep(2, facts).clearWelcomeBack);
    EXPECT_FALSE(PopupSequenceRules::planStep(3, facts).clearDailyGift);
}

}  // namespace
