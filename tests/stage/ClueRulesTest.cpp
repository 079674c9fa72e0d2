/*
 * Checks how run lists turn into clue labels and cell keys, and how a clue line notices that it is
 * done. A run list is split into groups of the form "from;to", and the parsed runs then feed both
 * the label numbers and the keys of the cells they cover. The line state lives with the caller, as
 * a list of open keys and a flag that are handed to each call.
 */
#include <gtest/gtest.h>

#include "stage/ClueRules.h"
#include "stage/ClueType.h"

namespace {

using Keys = std::vector<std::string>;

TEST(ClueRules, ReadsRunListsAndSkipsBadGroups) {
    struct Case {
        const char* runList;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"", {}},          {"1;3,", {2}},     {"0;2,3;4,", {2, 1}}, {"0;4,", {4}},
        {"x;2,1;3,", {2}}, {"3;1,0;1,", {1}}, {";,,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runList);
        // The end is exclusive, so "1;3" has length 3 - 1 = 2. Groups that are empty, not numeric
        // or reversed give no run and don't disturb their neighbours.
        const auto runs = ClueRules::parseRuns(ClueRules::splitRunList(c.runList));
        std::vector<int> lengths;
        for (const auto& run : runs) lengths.push_back(run.length());
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(ClueRules::runCount(c.runList), static_cast<int>(c.lengths.size()));
    }
}

TEST(ClueRules, LabelsNearestTheBoardFirst) {
    EXPECT_EQ(ClueRules::labelNumbers(ClueRules::parseRuns({"0;2", "3;6"})), (std::vector<int>{3, 2}));
    EXPECT_EQ(ClueRules::labelNumbers({}), (std::vector<int>{0}));
}

TEST(ClueRules, CellKeysAreColumnFirst) {
    const auto runs = ClueRules::parseRuns({"0;2", "3;4"});
    EXPECT_EQ(ClueRules::runCellKeys(CLUE_ROW, 1, runs), (Keys{"3,1", "0,1", "1,1"}));
    EXPECT_EQ(ClueRules::runCellKeys(CLUE_COLUMN, 2, runs), (Keys{"2,3", "2,0", "2,1"}));
}

TEST(ClueRules, LineCompletesOnceWhenEveryRunCellIsReached) {
    Keys open = {"0,0", "1,0", "3,0", "4,0", "5,0"};
    bool complete = false;
    const struct {
        // "2,0" is the gap between the runs, so it brings the line no nearer to completion.
        const char* key;
        bool completesNow;
    } steps[] = {{"0,0", false}, {"2,0", false}, {"1,0", false}, {"3,0", false},
                 {"4,0", false}, {"5,0", true},  {"5,0", false}, {"", false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(ClueRules::reachCell(open, complete, step.key), step.completesNow);
    }
    EXPECT_TRUE(complete);
}

TEST(ClueRules, LineWithoutRunsCompletesOnAnyKey) {
    Keys open;
    bool complete = false;
    EXPECT_TRUE(ClueRules::reachCell(open, complete, ""));
    EXPECT_FALSE(ClueRules::reachCell(open, complete, "1,1"));
}

}  // namespace
