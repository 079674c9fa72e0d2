#pragma once

#include <array>

namespace gkserver {

// A player's record of one stage.
struct StageRecord {
    int stage = 0;
    int episode = 0;
    std::array<int, 4> plays{};  // starts of steps 1..4
    int star = 0;
    int playtime = 0;  // best clear time in seconds, 0 for none
    int collectionStatus = 0;
};

}  // namespace gkserver
