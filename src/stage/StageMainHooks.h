#pragma once

#include <functional>

class BasePopup;

// Where the popups the stage scene opens, but which live elsewhere, plug into it: the step and
// stage notices, the result cards and the out-of-marbles offer. Their owners register factories
// here. Without one the course goes on as if the popup had been shown and closed with an empty
// answer (the offer as if declined). The episode map takes the scene's notes for its next visit
// here too: without a taker they are dropped.
class StageMainHooks {
public:
    using StepNoticeFactory = std::function<BasePopup*(int step)>;
    using StageNoticeFactory = std::function<BasePopup*()>;
    using ClearedCardFactory = std::function<BasePopup*(int stage)>;
    using FailedCardFactory = std::function<BasePopup*(int stage, int failReason)>;
    using OfferFactory = std::function<BasePopup*(int popupType, int stage, int step)>;
    using MapNote = std::function<void(int stage)>;

    static StepNoticeFactory stepClear;
    static StageNoticeFactory stageClear;
    static ClearedCardFactory stageComplete;
    static FailedCardFactory stageFailed;
    static OfferFactory outOfPopup;
    // The stage the scene plays: the map comes back to its pot.
    static MapNote notePlayedStage;
    // The stage a retry found no wand for: the map opens it by itself, offering wands.
    static MapNote noteNextStage;

    static void clear() {
        stepClear = nullptr;
        stageClear = nullptr;
        stageComplete = nullptr;
        stageFailed = nullptr;
        outOfPopup = nullptr;
        notePlayedStage = nullptr;
        noteNextStage = nullptr;
    }
};
