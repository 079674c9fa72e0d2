/*
 * Shuffles the list 0 to count - 1 with a Mersenne Twister built afresh from the given seed, and
 * draws such seeds from a device file or, if that read fails, from std::random_device.
 */
#include "jigsaw/TrayShuffle.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>

const char* const TrayShuffle::kRandomDevice = "/dev/urandom";

std::vector<int> TrayShuffle::order(int count, uint32_t seed) {
    // A negative count gives an empty order.
    std::vector<int> indices(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(indices.begin(), indices.end(), 0);
    std::mt19937 generator(seed);
    std::shuffle(indices.begin(), indices.end(), generator);
    return indices;
}

uint32_t TrayShuffle::deviceSeed(const std::string& device) {
    std::ifstream source(device, std::ios::binary);
    uint32_t seed = 0;
    if (source.read(reinterpret_cast<char*>(&seed), sizeof seed)) return seed;
    std::random_device fallback;
    return fallback();
}
