/*
 * Checks the small state machine that decides where a jigsaw goes once it ends. The player's
 * choice is recorded by complete(), quit() or retry(), and successive finish() calls then answer
 * the next step. The first finish shows the completion or asks to be called again, the second
 * leaves, and later ones do nothing. A completion is final and refuses a later quit or retry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jigsaw/PuzzleCourse.h"

namespace {

using Step = PuzzleCourse::Step;

enum class Move { Complete, Quit, Retry, Finish };

TEST(PuzzleCourseTest, FinishingLeadsWhereThePlayerChose) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::vector<Step> steps;  // what each Finish answered, in order
    };
    const Case cases[] = {
        {"completed: the popup, then the map when it closes",
         {Move::Complete, Move::Finish, Move::Finish},
         {Step::ShowCompletion, Step::ToMap}},
        {"quit: straight to the map",
         {Move::Quit, Move::Finish, Move::Finish},
         {Step::FinishAgain, Step::ToMap}},
        {"retry: straight to a fresh load",
         {Move::Retry, Move::Finish, Move::Finish},
         {Step::FinishAgain, Step::Retry}},
        {"a late call after leaving does nothing",
         {Move::Quit, Move::Finish, Move::Finish, Move::Finish},
         {Step::FinishAgain, Step::ToMap, Step::Nothing}},
        {"a quit after the last piece is refused: the completion still shows",
         {Move::Complete, Move::Quit, Move::Finish, Move::Finish},
         {Step::ShowCompletion, Step::ToMap}},
        {"a retry after the last piece is refused too",
         {Move::Complete, Move::Retry, Move::Finish, Move::Finish},
         {Step::ShowCompletion, Step::ToMap}},
        {"quit while the completion popup is open changes nothing",
         {Move::Complete, Move::Finish, Move::Quit, Move::Finish, Move::Finish, Move::Finish},
         {Step::ShowCompletion, Step::ToMap, Step::Nothing, Step::Nothing}},
        {"a second quit after leaving does not load the map again",
         {Move::Quit, Move::Finish, Move::Finish, Move::Quit, Move::Finish, Move::Finish},
         {Step::FinishAgain, Step::ToMap, Step::Nothing, Step::Nothing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleCourse course;
        std::vector<Step> steps;
        // Only Finish adds to the answers, so a row's steps are as many as its Finish moves. The
        // results of the other calls are dropped here and checked in the next test.
        for (Move move : c.moves) {
            if (move == Move::Complete) course.complete();
            if (move == Move::Quit) course.quit();
            if (move == Move::Retry) course.retry();
            if (move == Move::Finish) steps.push_back(course.finish());
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(PuzzleCourseTest, ACompletionIsTakenOnceAndKept) {
    PuzzleCourse course;
    EXPECT_TRUE(course.complete());
    EXPECT_FALSE(course.complete());
    EXPECT_TRUE(course.isCompleted());
    EXPECT_FALSE(course.quit());
    EXPECT_FALSE(course.retry());
    EXPECT_TRUE(course.isCompleted()) << "neither quit nor retry takes it back";
    EXPECT_FALSE(course.isRetryRequested());
    EXPECT_FALSE(course.complete());
}

TEST(PuzzleCourseTest, RetryKeepsTheFinishCount) {
    PuzzleCourse course;
    // A finish with nothing chosen still counts as the first one, so a retry chosen afterwards is
    // carried out by the very next finish.
    EXPECT_EQ(course.finish(), Step::FinishAgain);
    EXPECT_TRUE(course.retry());
    EXPECT_EQ(course.getFinishCount(), 1);
    EXPECT_TRUE(course.isRetryRequested());
    EXPECT_EQ(course.finish(), Step::Retry);
}

}  // namespace
