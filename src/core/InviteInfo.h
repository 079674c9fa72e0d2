#pragma once

#include <string>

// A social-network friend who could be invited to play, as the invite popup shows one.
struct InviteInfo {
    std::string name;
    std::string id;
    std::string photoUrl;
    bool selected = false;
};
