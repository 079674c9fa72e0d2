#pragma once

#include "server/PuzzleRecord.h"
#include "server/StageRecord.h"

namespace gkserver {

// How a record the game reports joins the one the server holds, the same way the game joins the
// server's into its own: stars and play counts never go down, an unlocked size stays unlocked, and
// a best time is only replaced by a shorter one. Merging the same record twice changes nothing
// more than merging it once.
class RecordMerge {
public:
    // The game's best-time rule: no time yet (below 1) takes the new one; otherwise only a shorter
    // positive time wins.
    static int bestTime(int held, int reported);
    static StageRecord stage(const StageRecord& held, const StageRecord& reported);
    static PuzzleRecord puzzle(const PuzzleRecord& held, const PuzzleRecord& reported);
};

}  // namespace gkserver
