#pragma once

#include "core/PuzzleStage.h"
#include "core/SqlStatement.h"

// How a jigsaw record reaches the local store's `tbl_puzzle`: the whole record in one upsert, so
// the table holds what memory holds whether or not the row was there before. A record the server
// sent makes a new row count as known to it and leaves an existing row's sync flag alone; a record
// changed offline leaves its row waiting for the next "mobile/sync". Used by the player-state merges
// and the local store's offline answers.
class PuzzleRows {
public:
    static const char* const kWriteKnown;
    static const char* const kWriteChanged;

    // The statements' values: stage, episode, the three unlocks, counts and times.
    static SqlValues values(const PuzzleStage& record);
};
