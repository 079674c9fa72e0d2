/*
 * Supplies the two upserts that store one jigsaw record and the list of values they bind. Both
 * texts have eleven places in the same order, so `values` fits either one. A new column needs a
 * place in both texts and an entry in `values`, because SqlStatement refuses a list whose length
 * differs from the number of places.
 */
#include "core/PuzzleRows.h"

#include "core/GameConfig.h"

// The conflict branch leaves sync out, so a row at 0 keeps its 0.
const char* const PuzzleRows::kWriteKnown =
    "INSERT INTO tbl_puzzle (stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, "
    "play1time, play2time, play3time, sync) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1) "
    "ON CONFLICT(stage) DO UPDATE SET unlock1=excluded.unlock1, unlock2=excluded.unlock2, "
    "unlock3=excluded.unlock3, play1count=excluded.play1count, play2count=excluded.play2count, "
    "play3count=excluded.play3count, play1time=excluded.play1time, play2time=excluded.play2time, "
    "play3time=excluded.play3time";

const char* const PuzzleRows::kWriteChanged =
    "INSERT INTO tbl_puzzle (stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, "
    "play1time, play2time, play3time, sync) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) "
    "ON CONFLICT(stage) DO UPDATE SET unlock1=excluded.unlock1, unlock2=excluded.unlock2, "
    "unlock3=excluded.unlock3, play1count=excluded.play1count, play2count=excluded.play2count, "
    "play3count=excluded.play3count, play1time=excluded.play1time, play2time=excluded.play2time, "
    "play3time=excluded.play3time, sync=0";

// The record carries no episode, so it is looked up from the stage number.
SqlValues PuzzleRows::values(const PuzzleStage& record) {
    return {record.stage,      GameConfig::getInstance()->getPuzzleEpisode(record.stage),
            record.unlock1,    record.unlock2,
            record.unlock3,    record.play1count,
            record.play2count, record.play3count,
            record.play1time,  record.play2time,
            record.play3time};
}
