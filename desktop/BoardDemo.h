#pragma once

#include <ostream>

// Part of the host's preview while the game cannot start by itself: plays one stage of the asset
// pack on real boards, step by step, with strokes along every run of filled cells, the way a
// player's finger would, and prints each step as it is cleared and the finished picture.
class BoardDemo {
public:
    // False when the pack or the stage cannot be read.
    static bool play(int stage, std::ostream& out);
};
