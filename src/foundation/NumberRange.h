#pragma once

#include <cstdint>

// The closed range one kind of number must lie in. A number the game takes from outside (a server
// reply, the stored settings, the local store) is brought into the range of its kind where it is
// read, so that the sums and differences made with it later cannot overflow. The game's kinds are
// in core/GameRanges.h; the readers in JsonUtil, StoredNumber and SqlStatement take one.
struct NumberRange {
    int64_t lowest = 0;
    int64_t highest = 0;

    constexpr bool contains(int64_t value) const { return value >= lowest && value <= highest; }
    // The value, or the nearer end of the range when it lies outside.
    constexpr int64_t clamp(int64_t value) const {
        return value < lowest ? lowest : (value > highest ? highest : value);
    }
    // The same for a kind held in an int, whose range lies within the int range.
    constexpr int clampInt(int64_t value) const { return static_cast<int>(clamp(value)); }
};
