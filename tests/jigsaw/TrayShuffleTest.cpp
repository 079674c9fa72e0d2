/*
 * Checks that the tray order is a permutation, depends on the seed, and can bring each piece to
 * each place. In the list from TrayShuffle::order the index is the tray slot and the value is the
 * piece. deviceSeed takes the path it reads from, which lets an ordinary file stand in for the
 * random device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "jigsaw/TrayShuffle.h"
#include "support/TempDir.h"

namespace {

TEST(TrayShuffleTest, EveryPieceIsInTheTrayOnce) {
    for (int count : {0, 1, 25, 64, 100}) {
        SCOPED_TRACE(count);
        std::vector<int> order = TrayShuffle::order(count, 12345u);
        ASSERT_EQ(static_cast<int>(order.size()), count);
        std::sort(order.begin(), order.end());
        std::vector<int> all(static_cast<std::size_t>(count));
        std::iota(all.begin(), all.end(), 0);
        // Once sorted, a list equal to 0 up to count - 1 has no repeat and no gap. For a count of
        // 0 both lists are empty.
        EXPECT_EQ(order, all);
    }
}

TEST(TrayShuffleTest, TheOrderFollowsTheSeed) {
    // The seeds are fixed, so these comparisons give the same result on each run until the shuffle
    // itself changes.
    EXPECT_EQ(TrayShuffle::order(25, 7u), TrayShuffle::order(25, 7u));
    EXPECT_NE(TrayShuffle::order(25, 7u), TrayShuffle::order(25, 8u));
    std::vector<int> identity(25);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_NE(TrayShuffle::order(25, 7u), identity);
}

TEST(TrayShuffleTest, EachPieceLandsInEveryPlaceOverManySeeds) {
    // Over many visits a piece is seen in every tray slot: the shuffle is not stuck on a pattern.
    constexpr int kCount = 25;
    // Indexed by piece, then slot. An even shuffle gives each pair about 2000 / 25 = 80 hits, so a
    // zero means a place the piece cannot reach rather than bad luck.
    std::vector<std::vector<int>> seen(kCount, std::vector<int>(kCount, 0));
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        const std::vector<int> order = TrayShuffle::order(kCount, seed);
        for (int slot = 0; slot < kCount; ++slot) ++seen[static_cast<std::size_t>(order[slot])][slot];
    }
    for (int piece = 0; piece < kCount; ++piece)
        for (int slot = 0; slot < kCount; ++slot) EXPECT_GT(seen[piece][slot], 0) << piece << " in " << slot;
}

TEST(TrayShuffleTest, TheSeedIsReadFromTheRandomDevice) {
    const std::string dir = gktest::makeTempDir("gk-shuffle");
    ASSERT_FALSE(dir.empty());
    const std::string device = dir + "/random";
    const uint32_t written = 0x2468ACE1u;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before deviceSeed opens the file. They are stored in the machine's own byte order and must
    // be read back the same way.
    std::ofstream(device, std::ios::binary).write(reinterpret_cast<const char*>(&written), sizeof written);
    EXPECT_EQ(TrayShuffle::deviceSeed(device), written);
    // A device too short to give a whole seed, or none at all, still lets the tray be shuffled.
    std::ofstream(device, std::ios::binary | std::ios::trunc).write("ab", 2);
    (void)TrayShuffle::deviceSeed(device);
    (void)TrayShuffle::deviceSeed(dir + "/missing");
    gktest::removeTempDir(dir);
}

}  // namespace
