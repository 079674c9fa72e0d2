/*
 * Holds the rules for moving between the phases of a stage and applies them to one stored phase.
 * accepts says which events a phase admits, next names the phase that follows, and take is what
 * changes the stored phase. afterResult stands apart: it plans from a result and a wand flag, not
 * from the phase.
 */
#include "stage/StageCourse.h"

bool StageCourse::accepts(Phase phase, Event event) {
    switch (phase) {
        case PLAYING:
            return event == STEP_COMPLETED || event == OUT_OF_PAINT || event == QUIT ||
                   event == QUIT_WITH_PIECES || event == RETRY || event == RESUME;
        case OFFER:
            return event == OFFER_BOUGHT || event == OFFER_DECLINED || event == OFFER_DECLINED_WITH_PIECES ||
                   event == KEEP_PLAYING || event == GIVE_UP;
        case QUIT_WARNING:
            return event == KEEP_PLAYING || event == GIVE_UP;
        case STEP_NOTICE:
            return event == NOTICE_CLOSED || event == LAST_NOTICE_CLOSED;
        case FINISHING:
            return event == RESULT_CLOSED;
        case LEFT:
            return false;
    }
    return false;
}

StageCourse::Phase StageCourse::next(Phase phase, Event event) {
    // With refused events gone, the switch can go by event alone, except for KEEP_PLAYING, whose
    // target depends on the phase.
    if (!accepts(phase, event)) return phase;
    switch (event) {
        case STEP_COMPLETED:
            return STEP_NOTICE;
        case OUT_OF_PAINT:
        // The phase stays OFFER while the warning is up, so that KEEP_PLAYING or GIVE_UP is still
        // accepted as its answer.
        case OFFER_DECLINED_WITH_PIECES:
            return OFFER;
        case QUIT_WITH_PIECES:
            return QUIT_WARNING;
        case KEEP_PLAYING:
            // Keeping on after the offer's warning brings the offer back; after the quit's, play.
            return phase == OFFER ? OFFER : PLAYING;
        case NOTICE_CLOSED:
        case OFFER_BOUGHT:
        case RESUME:
            return PLAYING;
        case LAST_NOTICE_CLOSED:
        case OFFER_DECLINED:
        case GIVE_UP:
        case QUIT:
        case RETRY:
            return FINISHING;
        case RESULT_CLOSED:
            return LEFT;
    }
    return phase;
}

bool StageCourse::take(Event event) {
    if (!accepts(phase, event)) return false;
    phase = next(phase, event);
    return true;
}

StageCourse::Next StageCourse::afterResult(const Result& result, bool hasWand) {
    Next plan;
    if (result.stage > 0 && hasWand) {
        plan.kind = Next::LOAD_STAGE;
        plan.stage = result.stage;
        // Stage 7 with step 0 loads step 1 as fresh; with step 3 it loads step 3 on the kept data.
        // Without a wand, 7 goes to nextStageForMap instead.
        plan.fresh = result.step < 1;
        plan.step = plan.fresh ? 1 : result.step;
        return plan;
    }
    plan.kind = Next::OPEN_MAP;
    if (result.stage > 0) plan.nextStageForMap = result.stage;
    return plan;
}
