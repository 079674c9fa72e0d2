#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tray order of a jigsaw's pieces: a uniformly random permutation from a generator of its
// own, seeded from the system's random device on every visit so the tray differs each time
// (the game's shared generator is never seeded and would repeat). PuzzleMain shuffles its pieces
// with it when the scene enters.
class TrayShuffle {
public:
    static const char* const kRandomDevice;

    // 0 .. count-1 in a random order decided by the seed alone.
    static std::vector<int> order(int count, uint32_t seed);
    // A seed read from the random device; when it cannot be read, one from the standard library's
    // random source, so the tray is still shuffled.
    static uint32_t deviceSeed(const std::string& device = kRandomDevice);
};
