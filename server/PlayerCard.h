#pragma once

#include <cstdint>
#include <string>

namespace gkserver {

// Another player as a friend list or a ranking shows them.
struct PlayerCard {
    int64_t idx = 0;
    std::string userId;
    std::string name;
    int bestStage = 0;
    int puzzle = 0;
    bool bot = false;
};

}  // namespace gkserver
