#pragma once

#include "core/Result.h"

// The course of one stage scene, without any screen: which of the scene's events may still act
// in the phase the stage is in, and what the end of a stage leads to. A stage runs through its
// steps until a step is cleared (the notice), the marbles run out (the offer), the player quits
// (perhaps after being warned about found pieces) or retries; every road ends in one result
// card, or in a retry that loads at once, and then in one load of a stage or of the map.
// Anything that arrives out of place, such as a quit while the result card is up or a second
// completion of the same step, is refused, so no step or stage is reported or shown twice.
// StageMain keeps one and asks it before it acts on an event or a popup's answer.
class StageCourse {
public:
    enum Phase {
        PLAYING,
        // Out of marbles: from the pause until the offer (or the warning after it) is answered.
        OFFER,
        // Quitting with found pieces: the warning is up.
        QUIT_WARNING,
        // A step is complete; its notice comes and closes.
        STEP_NOTICE,
        // The result card is up (or a retry is on its way).
        FINISHING,
        // The scene is loading what comes next; nothing acts any more.
        LEFT,
    };

    enum Event {
        STEP_COMPLETED,
        NOTICE_CLOSED,
        LAST_NOTICE_CLOSED,
        OUT_OF_PAINT,
        OFFER_BOUGHT,
        OFFER_DECLINED,
        OFFER_DECLINED_WITH_PIECES,
        KEEP_PLAYING,
        GIVE_UP,
        QUIT,
        QUIT_WITH_PIECES,
        RETRY,
        RESUME,
        RESULT_CLOSED,
    };

    // Whether the event may act in the phase.
    static bool accepts(Phase phase, Event event);
    // The phase an accepted event leads to; the same phase for an event it refuses.
    static Phase next(Phase phase, Event event);

    // Moves on when the event is accepted; false (and no move) otherwise.
    bool take(Event event);
    Phase getPhase() const { return phase; }
    bool isPlaying() const { return phase == PLAYING; }

    // What the end of a stage leads to, once its result card closed (or a retry asked for it).
    struct Next {
        enum Kind { LOAD_STAGE, OPEN_MAP };
        Kind kind = OPEN_MAP;
        int stage = 0;
        int step = 1;
        // From step 1 with new stage data; otherwise the step is played again on the kept data.
        bool fresh = true;
        // A retry that found no wand: the map opens this stage by itself, offering wands; 0 for none.
        int nextStageForMap = 0;
    };
    static Next afterResult(const Result& result, bool hasWand);

private:
    Phase phase = PLAYING;
};
