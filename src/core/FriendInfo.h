#pragma once

#include <string>

// A social-network friend who also plays, in the server's order. The inbox, the ask-for-wands
// popup and the rankings read the first three fields; the others are the server's own.
struct FriendInfo {
    std::string A;  // user index on the game server
    std::string B;  // social-network id
    std::string C;  // display name
    int D = 0;
    int E = 0;
    int F = 0;
    int G = 0;
    bool H = false;
};
