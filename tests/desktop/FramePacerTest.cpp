#include <gtest/gtest.h>

#include "desktop/FramePacer.h"

namespace {

using Clock = FramePacer::Clock;

Clock::time_point at(double seconds) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}
double since(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Steady-clock ticks are whole nanoseconds, so a sum of intervals drifts by a few of them.
const double kFrame = 1.0 / 60;

TEST(FramePacerTest, FramesOnTimeCoverOneIntervalEach) {
    FramePacer pacer(at(0));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(since(pacer.nextStart(kFrame)), i * kFrame, 1e-6);
        EXPECT_NEAR(pacer.start(at(i * kFrame), kFrame), kFrame, 1e-6);
    }
}

TEST(FramePacerTest, ALongFrameCoversNoMoreThanTheLongestStepAndPacingGoesOnFromNow) {
    FramePacer pacer(at(0));
    pacer.nextStart(kFrame);
    // The window was dragged for two seconds.
    EXPECT_DOUBLE_EQ(pacer.start(at(2.0), kFrame), FramePacer::kLongestFrame);
    // No burst of frames to catch up: the next one is a frame from now.
    EXPECT_NEAR(since(pacer.nextStart(kFrame)), 2.0 + kFrame, 1e-6);
    EXPECT_NEAR(pacer.start(at(2.0 + kFrame), kFrame), kFrame, 1e-6);
}

TEST(FramePacerTest, ASlightlyLateFrameKeepsTheBeat) {
    FramePacer pacer(at(0));
    pacer.nextStart(kFrame);
    EXPECT_NEAR(pacer.start(at(1.5 * kFrame), kFrame), 1.5 * kFrame, 1e-6);
    EXPECT_NEAR(since(pacer.nextStart(kFrame)), 2 * kFrame, 1e-6);
    EXPECT_NEAR(pacer.start(at(2 * kFrame), kFrame), 0.5 * kFrame, 1e-6);
}

TEST(FramePacerTest, AfterTheBackgroundTheNextFrameCoversOneInterval) {
    FramePacer pacer(at(0));
    pacer.nextStart(kFrame);
    pacer.start(at(kFrame), kFrame);
    pacer.restart(at(600));
    EXPECT_NEAR(since(pacer.nextStart(kFrame)), 600 + kFrame, 1e-6);
    EXPECT_NEAR(pacer.start(at(600 + kFrame), kFrame), kFrame, 1e-6);
}

}  // namespace
