#pragma once

#include <chrono>

// The clock of a paced run: when each frame starts, and how much game time it covers. A frame
// covers the time that really passed since the one before, but never more than `longestFrame`
// (a debugger stop, a suspended laptop, a window dragged around): the game's timers and actions
// then step once by that much rather than racing to make up the rest. A run that fell behind
// paces on from now instead of firing frames back to back to catch up. Used by the frame loop.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kLongestFrame = 0.25;

    explicit FramePacer(Clock::time_point now, double longestFrame = kLongestFrame);

    // When the next frame of `interval` seconds should start.
    Clock::time_point nextStart(double interval);
    // The frame starts at `now`: the game time it covers, in seconds.
    double start(Clock::time_point now, double interval);
    // After a pause (the game was in the background) the next frame covers one interval.
    void restart(Clock::time_point now);

private:
    double longest_;
    Clock::time_point last_;
    Clock::time_point next_;
};
