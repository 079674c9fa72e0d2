/*
 * Computes the time in epoch seconds from a pinned second or the system clock, then adds the
 * offset.
 */
#include "server/ServerClock.h"

#include <chrono>

namespace gkserver {

int64_t ServerClock::now() const {
    // Read once, so that the test and the use see the same value even if pin() runs in between.
    const int64_t pinned = pinned_;
    const int64_t base = pinned != 0 ? pinned
                                     : std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
    return base + offset_;
}

}  // namespace gkserver
