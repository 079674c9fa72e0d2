/*
 * Looks up the hinted rows and columns in fixed tables by stage and step.
 */
#include "stage/BoardHints.h"

BoardHints::Lines BoardHints::linesFor(int stage, int step) {
    // Keeps `step - 1` within the four table entries below.
    if (step < 1 || step > 4) return {};
    switch (stage) {
        case 1:
            // On stage 1 only the last step has hints: rows 0 and 1, column 2.
            if (step == 4) return {{0, 1}, {2}};
            return {};
        case 2: {
            static const Lines kStageTwo[4] = {{{1, 2}, {1, 2}}, {{0}, {0}}, {{0, 1}, {1, 2}}, {{1}, {0}}};
            return kStageTwo[step - 1];
        }
        case 3: {
            static const Lines kStageThree[4] = {{{2}, {2}}, {{2}, {0}}, {{0}, {2}}, {{0}, {0}}};
            return kStageThree[step - 1];
        }
        default:
            return {};
    }
}
