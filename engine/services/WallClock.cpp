/*
 * Answers the current time in one of three modes held in globals, so a change affects every caller
 * of `now`. A fixed time or an offset replaces the mode set before it.
 */
#include "engine/services/WallClock.h"

#include <ctime>

namespace loom {

namespace {
enum class Mode { System, Fixed, Offset };
Mode g_mode = Mode::System;
WallTime g_fixed;
int64_t g_offsetMicros = 0;

// Keeps the microseconds within 0..999999 before the epoch too: -1 divides into 0 and -1, which
// becomes second -1 and microsecond 999999.
WallTime fromMicros(int64_t micros) {
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    if (rest < 0) {
        rest += 1000000;
        seconds -= 1;
    }
    return {seconds, rest};
}
}  // namespace

WallTime WallClock::systemTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return {int64_t(ts.tv_sec), int64_t(ts.tv_nsec / 1000)};
}

WallTime WallClock::now() {
    switch (g_mode) {
        case Mode::Fixed:
            return g_fixed;
        case Mode::Offset: {
            WallTime sys = systemTime();
            return fromMicros(sys.seconds * 1000000 + sys.microseconds + g_offsetMicros);
        }
        case Mode::System:
            break;
    }
    return systemTime();
}

void WallClock::setFixedTime(const WallTime& time) {
    g_mode = Mode::Fixed;
    // Carries surplus microseconds over: 5 s and 1500000 become 6 s and 500000.
    g_fixed = fromMicros(time.seconds * 1000000 + time.microseconds);
}

void WallClock::setOffsetMicroseconds(int64_t offset) {
    g_mode = Mode::Offset;
    g_offsetMicros = offset;
}

void WallClock::useSystemTime() {
    g_mode = Mode::System;
    g_offsetMicros = 0;
}

}  // namespace loom
