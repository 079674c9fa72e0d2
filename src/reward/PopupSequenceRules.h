#pragma once

#include <string>

// The decisions of the popup sequence the map runs on arrival, apart from any node: for one step
// and what the game knows at that moment, which popup to show (or none) and which one-shot notes
// of the map's mailbox are used up. PopupSequence gathers the facts and carries the plan out.
class PopupSequenceRules {
public:
    static constexpr int kLastStep = 10;
    // Best stage from which the seasonal offer pops up by itself.
    static constexpr int kOfferFromStage = 10;
    // The jigsaw book opens by itself for jigsaws of this episode on.
    static constexpr int kBookFromEpisode = 2;

    enum class Action {
        GoOn,       // nothing to show: the next step runs at once
        AdminGift,  // giftIdx
        WelcomeBackGift,
        DailyStamp,
        SeasonalOffer,  // number: offer type
        ItemUnlock,     // number: item kind
        RatePrompt,
        OutOfWands,  // number: the pending stage; the sequence ends behind it
        JigsawBook,  // number: episode
        Finish,      // the last step: the pending stage opens once the list has stopped
        Idle,        // the sequence has already run out
    };

    // What the game knows when a step runs.
    struct Facts {
        bool online = false;
        bool adminGiftWaiting = false;
        std::string nextAdminGift;
        bool welcomeBackGift = false;
        bool dailyGift = false;
        bool allItemsUnlocked = false;
        bool offerOnSale = false;
        bool openOffer = false;
        int bestStage = 0;
        int offerType = 0;
        int itemUnlockKind = 0;
        bool ratingDue = false;
        // A wand in hand or unlimited wands: no out-of-wands offer is due.
        bool hasWand = true;
        int nextStage = 0;
        // The episode of the jigsaw owned by the stage just cleared, 0 when it owns none.
        int clearedJigsawEpisode = 0;
    };

    struct Plan {
        Action action = Action::GoOn;
        int number = 0;
        std::string giftIdx;
        // Mailbox notes spent by this step, whether or not a popup comes of it.
        bool takeAdminGift = false;
        bool clearWelcomeBack = false;
        bool clearDailyGift = false;
        bool clearOpenOffer = false;
    };

    static Plan planStep(int step, const Facts& facts);
    // "" and a single space stand for no gift; anything else (two spaces too) is a gift index.
    static bool isShownGiftEntry(const std::string& entry);
    // The seasonal offers that have a popup of their own.
    static bool hasOfferPopup(int offerType);

private:
    static Plan adminGiftStep(const Facts& facts);
    static Plan offerStep(const Facts& facts);
};
