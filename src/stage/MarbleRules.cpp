/*
 * Counts, clamps and picks what to redraw: from 4, +3 gives 7, cut to 5, all whole; from 1, -1
 * gives 0 and breaks marble 0.
 */
#include "stage/MarbleRules.h"

#include <algorithm>

MarbleRules::Change MarbleRules::apply(int count, int change) {
    Change result;
    result.count = count;
    if (!isKnownChange(change) || (change < 0 && count <= 0)) return result;
    result.count = std::min(std::max(count, 0) + change, kMarbleCount);
    if (change < 0)
        result.brokenIndex = result.count;
    else
        result.wholeCount = result.count;
    result.extraPaint = result.count == 1;
    result.outOfPaint = change < 0 && result.count == 0;
    return result;
}
