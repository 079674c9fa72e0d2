#pragma once

#include <atomic>
#include <cstdint>

namespace gkserver {

// The server's wall clock in epoch seconds. Tests move it (wand refills, daily stamps, session
// expiry) by an offset or pin it to a second of their choosing; the game's own clock is apart.
class ServerClock {
public:
    int64_t now() const;
    void advance(int64_t seconds) { offset_ += seconds; }
    // Pinned to `second` from now on (0 follows the system clock again).
    void pin(int64_t second) { pinned_ = second; }

    // Days count in UTC: the daily stamp, the daily wand to a friend and the daily gift lists.
    static constexpr int64_t kDaySeconds = 86400;
    static int64_t dayOf(int64_t second) { return second / kDaySeconds; }
    static int64_t startOfDay(int64_t second) { return dayOf(second) * kDaySeconds; }

private:
    std::atomic<int64_t> offset_{0};
    std::atomic<int64_t> pinned_{0};
};

}  // namespace gkserver
