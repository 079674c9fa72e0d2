#pragma once

// The player's record of one stage, as the server and the local stage table keep it. Held by
// `UserInfo::stages`; read by the map, the stage cards and the item unlock rules.
struct UserStage {
    int star = 0;  // 0 not cleared, 3 cleared
    int stage = 0;
    // Starts of steps 1 to 4.
    int play1count = 0;
    int play2count = 0;
    int play3count = 0;
    int play4count = 0;
    int playtime = 0;  // best clear time in seconds; 0 or below: none yet
    int collectionstatus = 0;
};
