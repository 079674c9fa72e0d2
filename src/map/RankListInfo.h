#pragma once

#include <string>

// One entry of a world or friends ranking, as the server sends it; the rankings page copies it
// into its podium and rows, setting the board it is shown on.
struct RankListInfo {
    std::string userId;  // social-network user id
    int type = 0;        // RankCategory of the board it is shown on; 0 until the page sets it
    int amount = 0;      // highest stage, or completed jigsaw sizes
    std::string name;
    int rank = 0;
};
