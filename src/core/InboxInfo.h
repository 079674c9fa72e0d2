#pragma once

#include <string>

// One entry of the player's inbox: a friend asking for a wand ("SEND", answered by sending one)
// or a friend's wand gift ("GIFT", answered by accepting it). Built by the gift service from the
// server's inbox reply and the friend list; read by the inbox view.
struct InboxInfo {
    std::string type;
    std::string snsId;      // the friend's social-network id
    std::string friendIdx;  // the friend's user index on the game server
    std::string name;
};
