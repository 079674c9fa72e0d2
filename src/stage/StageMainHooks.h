#pragma once

#include <functional>

class BasePopup;

// Where the popups and loads the stage scene hands over to, but which live elsewhere, plug into
// it: the step and stage notices, the result cards, the out-of-marbles offer, and the loading of
// a stage or of the map. Their owners register factories here. Without a notice, card or offer
// the course goes on as if it had been shown and closed with an empty answer (the offer as if
// declined); without a loader nothing is loaded.
class StageMainHooks {
public:
    using StepNoticeFactory = std::function<BasePopup*(int step)>;
    using StageNoticeFactory = std::function<BasePopup*()>;
    using ClearedCardFactory = std::function<BasePopup*(int stage)>;
    using FailedCardFactory = std::function<BasePopup*(int stage, int failReason)>;
    using OfferFactory = std::function<BasePopup*(int popupType, int stage, int step)>;
    using StageLoader = std::function<void(int stage, int step, bool fresh)>;
    using MapLoader = std::function<void(int episode)>;

    static StepNoticeFactory stepClear;
    static StageNoticeFactory stageClear;
    static ClearedCardFactory stageComplete;
    static FailedCardFactory stageFailed;
    static OfferFactory outOfPopup;
    static StageLoader stageLoading;
    static MapLoader episodeLoading;

    static void clear() {
        stepClear = nullptr;
        stageClear = nullptr;
        stageComplete = nullptr;
        stageFailed = nullptr;
        outOfPopup = nullptr;
        stageLoading = nullptr;
        episodeLoading = nullptr;
    }
};
