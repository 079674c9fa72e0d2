#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LoadingTextCycle.h"

namespace {

// The lengths shown over a run of steps, starting from the first one.
std::vector<int> lengthsOver(int textBytes, int steps) {
    std::vector<int> lengths{LoadingTextCycle::firstLength(textBytes)};
    for (int i = 0; i < steps; ++i)
        lengths.push_back(LoadingTextCycle::nextLength(lengths.back(), textBytes));
    return lengths;
}

TEST(LoadingTextCycle, CyclesThroughTheLastTwoCharacters) {
    struct CycleCase {
        int textBytes;
        std::vector<int> lengths;
    };
    const CycleCase cases[] = {
        {10, {8, 9, 10, 8, 9, 10, 8}},
        {3, {1, 2, 3, 1, 2, 3, 1}},
        {2, {0, 1, 2, 0, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textBytes);
        EXPECT_EQ(lengthsOver(c.textBytes, 6), c.lengths);
    }
}

// A length left over from a longer text (the language changed) starts the cycle again.
TEST(LoadingTextCycle, LengthOutsideTheCycleStartsItAgain) {
    struct RestartCase {
        int shown;
        int textBytes;
        int next;
    };
    const RestartCase cases[] = {
        {13, 10, 8},  // the former text was longer
        {10, 10, 8},  // the whole text was shown
        {2, 10, 8},   // the former text was shorter
        {7, 10, 8},  {8, 10, 9}, {9, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " of " + std::to_string(c.textBytes));
        EXPECT_EQ(LoadingTextCycle::nextLength(c.shown, c.textBytes), c.next);
    }
}

TEST(LoadingTextCycle, ShowsTheFirstBytesWithinTheText) {
    struct ShownCase {
        std::string text;
        int length;
        std::string shown;
    };
    const ShownCase cases[] = {
        {"Loading...", 8, "Loading."},
        {"Loading...", 10, "Loading..."},
        {"Loading...", 12, "Loading..."},
        {"Loading...", 0, ""},
        {"Loading...", -2, ""},
        {"", 3, ""},
        {"\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91...", 11, "\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91."},
        // Cuts inside a character fall back to the last whole one.
        {"\xEB\xA1\x9C\xEB\x94\xA9", 5, "\xEB\xA1\x9C"},
        {"\xEB\xA1\x9C\xEB\x94\xA9", 4, "\xEB\xA1\x9C"},
        {"\xEB\xA1\x9C\xEB\x94\xA9", 2, ""},
        {"ab\xC3\xA4", 3, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.length));
        EXPECT_EQ(LoadingTextCycle::shownText(c.text, c.length), c.shown);
    }
}

}  // namespace
