#pragma once

// One frame of the play clock, apart from its label: the frame's milliseconds pile up and a second
// is added once more than a tick has gathered. At most one second is added per frame, so after a
// long frame (the app in the background) the clock catches up one second per frame. TimePanel
// calls it on every frame while the clock runs.
class PlayClockRules {
public:
    static constexpr int kTickMs = 1000;

    struct Tick {
        int elapsedMs = 0;
        // The part of a millisecond not yet counted: whole milliseconds alone would lose a few
        // percent of the time at 60 frames a second.
        double carryMs = 0;
        bool secondAdded = false;
    };

    // A negative frame counts as none.
    static Tick advance(int elapsedMs, double carryMs, float dt, int tickMs);
};
