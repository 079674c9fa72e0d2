#include "stage/PlayClockRules.h"

#include <climits>
#include <cmath>

PlayClockRules::Tick PlayClockRules::advance(int elapsedMs, double carryMs, float dt, int tickMs) {
    const double frameMs = dt > 0 ? static_cast<double>(dt) * 1000 : 0;
    double total = frameMs + carryMs + elapsedMs;
    // A frame of weeks must not overflow the count; it still only adds a second at a time.
    if (total > INT_MAX) total = INT_MAX;
    Tick tick;
    tick.elapsedMs = static_cast<int>(std::floor(total));
    tick.carryMs = total - tick.elapsedMs;
    if (tick.elapsedMs > tickMs) {
        tick.elapsedMs -= kTickMs;
        tick.secondAdded = true;
    }
    return tick;
}
