#pragma once

#include <cstdint>

namespace loom {

// A moment of the wall clock: whole seconds since the epoch and the microseconds within that
// second (0..999999).
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;

    bool operator==(const WallTime& o) const {
        return seconds == o.seconds && microseconds == o.microseconds;
    }
    bool operator!=(const WallTime& o) const { return !(*this == o); }
};

// The time of day as the operating system tells it. The game clock takes its wall-clock base from
// here; tests pin it to a fixed moment or shift it by an offset so refill and countdown rules can
// be checked at any date.
class WallClock {
public:
    static WallTime now();
    static int64_t nowSeconds() { return now().seconds; }

    // From now on `now` answers exactly this moment until changed.
    static void setFixedTime(const WallTime& time);
    // From now on `now` answers the system time shifted by this many microseconds.
    static void setOffsetMicroseconds(int64_t offset);
    static void setOffsetSeconds(int64_t offset) { setOffsetMicroseconds(offset * 1000000); }
    // Back to the plain system time.
    static void useSystemTime();

    static WallTime systemTime();
};

}  // namespace loom
