/*
 * Checks the stage clock: which events start, hold and stop it, and how its seconds reach the
 * label and the stage info. The fixture builds a stage and puts a clock on the scene; the tests
 * then send game events by name and let simulated time pass. Many waits run 0.05 s over a whole
 * second, so that rounding in the frame times cannot leave the last tick out.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/TextBox.h"
#include "stage/TimePanel.h"

namespace {

using boardtest::quadrantDefinition;

const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};

class TimePanelTest : public hudtest::HudFixture {
protected:
    TimePanel* addClock(int step = 1, int playTime = 0) {
        makeStage(12, quadrantDefinition(kQuadrant), step);
        // The stored time has to be in place before the panel is built and added, because the
        // clock starts from it: with 75 the label reads 01:15 before any event is sent.
        info->playTime = playTime;
        clock = TimePanel::create();
        if (clock) scene->addChild(clock.get());
        return clock.get();
    }
    std::string shown() const { return clock->getLabel()->getText(); }

    loom::RefPtr<TimePanel> clock;
};

TEST_F(TimePanelTest, BuildsItsLabelAtZero) {
    addClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(shown(), "00:00");
    EXPECT_EQ(clock->getLabel()->getPosition(), loom::Vec2(13, -8));
    EXPECT_EQ(clock->getLabel()->getBoxWidth(), 84);
    EXPECT_EQ(clock->getLabel()->getBoxHeight(), 32);
    EXPECT_EQ(clock->tickMs, 1000);
    EXPECT_FALSE(clock->isRunning());
}

// Each script is a list of events and waits; a wait is an entry without an event.
TEST_F(TimePanelTest, RunsOnlyWhilePlayRuns) {
    struct Beat {
        const char* event;
        // Read only when event is null; an entry with an event takes no time.
        float seconds;
    };
    // Time spent on hold leaves no trace: 2 s before the pause and 1 s after the resume give 3,
    // whatever the 5 s between. A resume starts the clock only if a started step was paused, so it
    // does nothing before game_start or after stage_completed. A new game_start carries on from
    // the seconds reached, except after step 4, where the clock is finished.
    const struct {
        const char* name;
        int step;
        std::vector<Beat> script;
        int expectedSeconds;
        bool runningAtEnd;
    } cases[] = {
        {"waits for the game to start", 1, {{nullptr, 3}}, 0, false},
        {"counts from game_start", 1, {{"game_start", 0}, {nullptr, 3.05f}}, 3, true},
        {"a second game_start does not count twice",
         1,
         {{"game_start", 0}, {"game_start", 0}, {nullptr, 3.05f}},
         3,
         true},
        {"stands still while paused",
         1,
         {{"game_start", 0}, {nullptr, 2.05f}, {"pause", 0}, {nullptr, 5}, {"resume", 0}, {nullptr, 1}},
         3,
         true},
        {"a resume before the start counts nothing", 1, {{"resume", 0}, {nullptr, 3}}, 0, false},
        {"stops at the end of the step",
         1,
         {{"game_start", 0}, {nullptr, 2.05f}, {"stage_completed", 0}, {nullptr, 3}},
         2,
         false},
        {"a pause and resume after the step counts nothing",
         2,
         {{"game_start", 0},
          {nullptr, 2.05f},
          {"stage_completed", 0},
          {"pause", 0},
          {"resume", 0},
          {nullptr, 3}},
         2,
         false},
        {"the next step goes on from the time reached",
         2,
         {{"game_start", 0},
          {nullptr, 2.05f},
          {"stage_completed", 0},
          {nullptr, 2},
          {"game_start", 0},
          {nullptr, 1}},
         3,
         true},
        {"a pause left open over the step's end does not hold the next step",
         2,
         {{"game_start", 0},
          {nullptr, 1.05f},
          {"stage_completed", 0},
          {"pause", 0},
          {"game_start", 0},
          {nullptr, 2}},
         3,
         true},
        {"after the last step it stops for good",
         4,
         {{"game_start", 0},
          {nullptr, 2.05f},
          {"stage_completed", 0},
          {"game_start", 0},
          {"resume", 0},
          {nullptr, 3}},
         2,
         false},
    };
    for (const auto& c : cases) {
        addClock(c.step);
        for (const Beat& beat : c.script) {
            if (beat.event)
                send(beat.event);
            else
                seconds(beat.seconds);
        }
        EXPECT_EQ(clock->seconds, c.expectedSeconds) << c.name;
        EXPECT_EQ(info->playTime, c.expectedSeconds) << c.name;
        EXPECT_EQ(clock->isRunning(), c.runningAtEnd) << c.name;
        // Completing step 2 stops the clock but does not finish it; of these cases only the one on
        // step 4 may set the flag.
        EXPECT_EQ(clock->finished, c.step == 4) << c.name;
        // Taken off the scene so that the next case runs with its own clock alone.
        clock->removeFromParent();
    }
}

TEST_F(TimePanelTest, ALongFrameAddsOneSecondThenCatchesUpFrameByFrame) {
    addClock();
    send("game_start");
    // A single frame of 2.5 s gives one tick and leaves 1.5 s owed. The next frame pays one more
    // second, the third has only about half a second left and adds nothing, and another 0.5 s
    // completes the third second.
    loom::Director::getInstance()->mainLoop(2.5);
    EXPECT_EQ(clock->seconds, 1);
    EXPECT_EQ(shown(), "00:01");
    frames(1);
    EXPECT_EQ(clock->seconds, 2);
    frames(1);
    EXPECT_EQ(clock->seconds, 2);
    seconds(0.5f);
    EXPECT_EQ(clock->seconds, 3);
}

TEST_F(TimePanelTest, AReplayGoesOnFromTheStoredTime) {
    addClock(3, 75);
    EXPECT_EQ(shown(), "01:15");
    send("game_start");
    seconds(1.05f);
    EXPECT_EQ(shown(), "01:16");
    EXPECT_EQ(info->playTime, 76);
}

TEST_F(TimePanelTest, ShowsMinutesAndSeconds) {
    addClock(1, 3599);
    EXPECT_EQ(shown(), "59:59");
}

TEST_F(TimePanelTest, APauseDuringTheIntroHoldsTheClockUntilItsResume) {
    lockBoardOnPause();
    addClock();
    addBoard();
    frames(3);
    // The pause arrives before game_start and still holds the clock. In the script table a pause
    // sent before the next game_start does not; here there is a real board, and lockBoardOnPause
    // was called first.
    send("pause", 1);
    finishIntro();
    // Makes sure the game did start, so that the zero seconds below come from the pause and not
    // from a missing event.
    ASSERT_EQ(log.count("game_start"), 1);
    seconds(2);
    EXPECT_EQ(clock->seconds, 0);
    EXPECT_FALSE(clock->isRunning());
    send("resume");
    seconds(1.05f);
    EXPECT_EQ(clock->seconds, 1);
}

TEST_F(TimePanelTest, OffTheScreenItStandsStill) {
    addClock();
    send("game_start");
    seconds(1.05f);
    loom::RefPtr<TimePanel> keep(clock);
    // Removing without cleanup keeps the clock's state for its return. The 2 s spent off the scene
    // are not made up for: it goes from 1 to 2 in the second after it is added back, without a new
    // game_start.
    clock->removeFromParentAndCleanup(false);
    seconds(2);
    EXPECT_EQ(clock->seconds, 1);
    scene->addChild(clock.get());
    seconds(1);
    EXPECT_EQ(clock->seconds, 2);
}

}  // namespace
