#pragma once

// The player's record of one jigsaw (owned by a tenth stage) in its three sizes, 5x5, 8x8 and
// 10x10. Held by `UserInfo::puzzles`; read by the jigsaw book and the rankings.
struct PuzzleStage {
    int stage = 0;
    bool unlock1 = false;
    bool unlock2 = false;
    bool unlock3 = false;
    int play1count = 0;
    int play2count = 0;
    int play3count = 0;
    // Best seconds of each size; above 0 means that size is completed.
    int play1time = 0;
    int play2time = 0;
    int play3time = 0;
};
