/*
 * Pins down how a stage moves between play, step notices, offers, warnings and its result, and
 * what is loaded afterwards. The static accepts and next are checked pair by pair, then one course
 * takes a run of events to show that take follows the same rules and remembers the phase. Last,
 * afterResult turns a closed card's result into a stage to load or into the map. A refused event
 * leaves the phase as it was, so a repeated quit or completion changes nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stage/StageCourse.h"

namespace {

using Course = StageCourse;

// Both functions are checked for each row, because the phase alone doesn't tell whether an event
// was taken. A resume while playing and a declined offer with pieces are accepted and still keep
// their phase, just as a refused event does.
TEST(StageCourseTest, EachPhaseTakesOnlyWhatBelongsToIt) {
    // A refused row repeats its own phase as the next one. Pairs that aren't listed are not
    // checked, so a new transition needs a row here.
    const struct {
        const char* name;
        Course::Phase phase;
        Course::Event event;
        bool accepted;
        Course::Phase next;
    } cases[] = {
        {"a cleared step shows its notice", Course::PLAYING, Course::STEP_COMPLETED, true, Course::STEP_NOTICE},
        {"the notice closes into the next step", Course::STEP_NOTICE, Course::NOTICE_CLOSED, true, Course::PLAYING},
        {"the last notice closes into the result", Course::STEP_NOTICE, Course::LAST_NOTICE_CLOSED, true,
         Course::FINISHING},
        {"a second completion of the step", Course::STEP_NOTICE, Course::STEP_COMPLETED, false,
         Course::STEP_NOTICE},
        {"a quit while the notice comes", Course::STEP_NOTICE, Course::QUIT, false, Course::STEP_NOTICE},
        {"a retry while the notice comes", Course::STEP_NOTICE, Course::RETRY, false, Course::STEP_NOTICE},
        {"a resume while the notice comes", Course::STEP_NOTICE, Course::RESUME, false, Course::STEP_NOTICE},
        {"out of marbles opens the offer", Course::PLAYING, Course::OUT_OF_PAINT, true, Course::OFFER},
        {"bought marbles play on", Course::OFFER, Course::OFFER_BOUGHT, true, Course::PLAYING},
        {"a declined offer fails", Course::OFFER, Course::OFFER_DECLINED, true, Course::FINISHING},
        {"a declined offer with pieces warns", Course::OFFER, Course::OFFER_DECLINED_WITH_PIECES, true,
         Course::OFFER},
        {"keeping on after the offer's warning offers again", Course::OFFER, Course::KEEP_PLAYING, true,
         Course::OFFER},
        {"giving up after the offer's warning fails", Course::OFFER, Course::GIVE_UP, true, Course::FINISHING},
        {"a resume under the offer", Course::OFFER, Course::RESUME, false, Course::OFFER},
        {"a quit under the offer", Course::OFFER, Course::QUIT, false, Course::OFFER},
        {"running out again under the offer", Course::OFFER, Course::OUT_OF_PAINT, false, Course::OFFER},
        {"a quit fails", Course::PLAYING, Course::QUIT, true, Course::FINISHING},
        {"a quit with pieces warns", Course::PLAYING, Course::QUIT_WITH_PIECES, true, Course::QUIT_WARNING},
        {"keeping on after the quit's warning plays", Course::QUIT_WARNING, Course::KEEP_PLAYING, true,
         Course::PLAYING},
        {"giving up after the quit's warning fails", Course::QUIT_WARNING, Course::GIVE_UP, true,
         Course::FINISHING},
        {"a second quit under the warning", Course::QUIT_WARNING, Course::QUIT_WITH_PIECES, false,
         Course::QUIT_WARNING},
        {"a retry ends play", Course::PLAYING, Course::RETRY, true, Course::FINISHING},
        {"a resume while playing", Course::PLAYING, Course::RESUME, true, Course::PLAYING},
        {"the result card closes", Course::FINISHING, Course::RESULT_CLOSED, true, Course::LEFT},
        {"a quit under the result card", Course::FINISHING, Course::QUIT, false, Course::FINISHING},
        {"a retry under the result card", Course::FINISHING, Course::RETRY, false, Course::FINISHING},
        {"a resume under the result card", Course::FINISHING, Course::RESUME, false, Course::FINISHING},
        {"out of marbles under the result card", Course::FINISHING, Course::OUT_OF_PAINT, false,
         Course::FINISHING},
        {"a result closing while playing", Course::PLAYING, Course::RESULT_CLOSED, false, Course::PLAYING},
        {"a second result closing", Course::LEFT, Course::RESULT_CLOSED, false, Course::LEFT},
        {"anything once left", Course::LEFT, Course::STEP_COMPLETED, false, Course::LEFT},
    };
    // Uses the static functions, so no row depends on the one before it and rows may be added in
    // any order.
    for (const auto& c : cases) {
        EXPECT_EQ(Course::accepts(c.phase, c.event), c.accepted) << c.name;
        EXPECT_EQ(Course::next(c.phase, c.event), c.next) << c.name;
    }
}

// Unlike the table above, each row here starts in the phase the previous row left. The second
// STEP_COMPLETED is refused only because the first one has already moved the course to
// STEP_NOTICE, so the order of the rows is part of the test.
TEST(StageCourseTest, AWholeRoadOfEventsMovesOnlyOnWhatItAccepts) {
    Course course;
    const struct {
        Course::Event event;
        bool taken;
        Course::Phase after;
    } road[] = {
        {Course::STEP_COMPLETED, true, Course::STEP_NOTICE}, {Course::STEP_COMPLETED, false, Course::STEP_NOTICE},
        {Course::NOTICE_CLOSED, true, Course::PLAYING},      {Course::NOTICE_CLOSED, false, Course::PLAYING},
        {Course::OUT_OF_PAINT, true, Course::OFFER},         {Course::RESUME, false, Course::OFFER},
        {Course::OFFER_BOUGHT, true, Course::PLAYING},       {Course::QUIT, true, Course::FINISHING},
        {Course::QUIT, false, Course::FINISHING},            {Course::RESULT_CLOSED, true, Course::LEFT},
        {Course::RESULT_CLOSED, false, Course::LEFT},
    };
    // Counts from 0 to name the failing row: "#7" is the quit while playing, "#8" the same quit
    // refused.
    int at = 0;
    for (const auto& r : road) {
        // take has to run before the phase is read, since it both answers whether the event was
        // accepted and makes the move.
        EXPECT_EQ(course.take(r.event), r.taken) << "#" << at;
        EXPECT_EQ(course.getPhase(), r.after) << "#" << at;
        ++at;
    }
}

// A stage loads only if the result names one and a wand is left. Step 3 is then kept with fresh
// false, while a step of 0 or -1 becomes step 1 with fresh true. Every way to the map gives stage
// 0, step 1 and fresh true, even where the result carried step 2 or 3.
TEST(StageCourseTest, AfterTheResultAStageLoadsOnlyWithAWand) {
    // Sets just the two fields the table varies and leaves the others as Result creates them.
    const auto result = [](int stage, int step) {
        Result r;
        r.stage = stage;
        r.step = step;
        return r;
    };
    const struct {
        const char* name;
        Result result;
        bool hasWand;
        Course::Next::Kind kind;
        int stage;
        int step;
        bool fresh;
    } cases[] = {
        {"retry of the cleared card starts afresh", result(12, 0), true, Course::Next::LOAD_STAGE, 12, 1, true},
        {"retry of the failed card: its step", result(12, 3), true, Course::Next::LOAD_STAGE, 12, 3, false},
        {"retry without a wand opens the map", result(12, 3), false, Course::Next::OPEN_MAP, 0, 1, true},
        {"an empty answer opens the map", result(0, 0), true, Course::Next::OPEN_MAP, 0, 1, true},
        {"no stage and no wand opens the map", result(0, 2), false, Course::Next::OPEN_MAP, 0, 1, true},
        {"a negative step counts as a fresh start", result(7, -1), true, Course::Next::LOAD_STAGE, 7, 1, true},
    };
    for (const auto& c : cases) {
        // The wand is passed separately and isn't read from the result, so the same result (12, 3)
        // can be tried with and without one.
        const Course::Next next = Course::afterResult(c.result, c.hasWand);
        EXPECT_EQ(next.kind, c.kind) << c.name;
        EXPECT_EQ(next.stage, c.stage) << c.name;
        EXPECT_EQ(next.step, c.step) << c.name;
        EXPECT_EQ(next.fresh, c.fresh) << c.name;
    }
}

}  // namespace
