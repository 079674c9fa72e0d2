#pragma once

#include <string>

// What an invite card is built from: a social-network contact to invite.
struct InviteListInfo {
    std::string id;
    std::string name;
    std::string photoUrl;
};
