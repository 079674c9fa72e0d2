#pragma once

#include <string>

// A friend's position on the map as the episode reply sends it; kept with the player state.
struct FriendEpisode {
    std::string A;
    int B = 0;
    int D = 0;
};
