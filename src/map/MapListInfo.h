#pragma once

// One episode card of the drawer's episode list: the episode, its stage range and its jigsaw
// sizes, all and completed. NavigateContent fills it, MapListItem reads it while it is built.
struct MapListInfo {
    int episode = 0;
    int firstStage = 0;
    int lastStage = 0;
    int pieceTotal = 0;
    int pieceOwned = 0;
};
