#pragma once

#include <array>

namespace gkserver {

// A player's record of one jigsaw (the tenth stage that owns it) and its three sizes.
struct PuzzleRecord {
    int stage = 0;
    int episode = 0;
    std::array<bool, 3> unlocked{};
    std::array<int, 3> plays{};
    std::array<int, 3> times{};  // best seconds, 0 for not completed
};

}  // namespace gkserver
