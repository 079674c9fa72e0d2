/*
 * Keeps two times: the planned start of the next frame and the real start of the last. Each frame
 * needs one nextStart and then one start; a second nextStart would push the plan on by another
 * interval.
 */
#include "desktop/FramePacer.h"

#include <algorithm>

namespace {
FramePacer::Clock::duration seconds(double value) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(value));
}
}  // namespace

FramePacer::FramePacer(Clock::time_point now, double longestFrame)
    : longest_(longestFrame), last_(now), next_(now) {}

FramePacer::Clock::time_point FramePacer::nextStart(double interval) {
    // Added to the plan and not to the present time, so small late wake-ups do not add up over the
    // frames.
    next_ += seconds(interval);
    return next_;
}

double FramePacer::start(Clock::time_point now, double interval) {
    const double passed = std::chrono::duration<double>(now - last_).count();
    // Takes the real time even when the result is capped: after a 2 s stop the frame covers 0.25 s
    // at the default limit and the rest is dropped.
    last_ = now;
    // Behind by more than a frame: pace on from now.
    if (now - next_ > seconds(interval)) next_ = now;
    return std::max(0.0, std::min(passed, longest_));
}

void FramePacer::restart(Clock::time_point now) {
    last_ = now;
    next_ = now;
}
