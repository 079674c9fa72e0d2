/*
 * Checks the snapshot of a device's save: that it is read correctly from the database and settings
 * files, that damage is reported, and that comparing two snapshots names what was lost. The
 * reading test writes through the game's own store and settings classes and then reads the files
 * back. The comparison tests start from one hand-built snapshot, change a copy and ask the later
 * one what went back from the earlier.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/DatabaseUtil.h"
#include "desktop/StoredProgress.h"
#include "engine/services/Settings.h"
#include "support/TestEnvironment.h"

namespace {

// A device part-way through: stages 1 to 3 cleared, stage 4 started, the jigsaw of stage 10
// unlocked with a half-done board.
StoredProgress partWay() {
    StoredProgress progress;
    // Both flags must be set, because a part that was readable before and is not now is itself
    // reported as a step backwards.
    progress.databaseRead = progress.settingsRead = true;
    // The values are the stars, the play counts of the four steps and the best time. Stage 4 below
    // has no stars and just its first step played, so the best stage is 3.
    for (int stage = 1; stage <= 3; ++stage) progress.stages[stage] = {3, {1, 1, 1, 1}, 40};
    progress.stages[4] = {0, {1, 0, 0, 0}, 0};
    progress.jigsaws[10].unlocked[0] = true;
    progress.jigsaws[10].playCounts[0] = 1;
    progress.episodes = {1};
    progress.gold = 100;
    progress.pieces = 30;
    progress.wands = 4;
    progress.wandMax = 5;
    progress.bestStageSetting = 3;
    progress.itemsUnlocked[1] = true;
    progress.itemsUnlocked[2] = false;
    // The key is the jigsaw's stage and size, and a '1' marks a placed piece: three here, which
    // the messages about lost pieces count from.
    progress.savedBoards["10_1"] = "1100000000000000000000001";
    return progress;
}

TEST(StoredProgressTest, ReadsTheSaveDatabaseAndTheSettingsTheGameWrites) {
    TestEnvironment env;
    // The store has to be initialised before the inserts below.
    DatabaseUtil::getInstance()->init();
    DatabaseUtil* store = DatabaseUtil::getInstance();
    // Stage 2 has no stars and leaves two columns NULL, to show that NULL reads as 0 and that a
    // stage with a record but no stars does not raise the best stage above 1.
    store->execute(
        "INSERT INTO tbl_stage (stage, episode, play1count, play2count, star, playtime, sync) VALUES "
        "(1, 1, 2, 1, 3, 33, 0), (2, 1, 1, NULL, 0, NULL, 0)",
        true);
    store->execute(
        "INSERT INTO tbl_puzzle (stage, episode, unlock1, play1count, play1time, sync) VALUES "
        "(10, 1, 1, 1, 57, 0)",
        true);
    store->execute("INSERT INTO tbl_episode (episode, star, puzzle) VALUES (2, 0, 0)", true);
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_coin", 120);
    settings->setInt("user_piece", 75);
    settings->setInt("user_brush", 4);
    settings->setInt("user_brush_max", 5);
    settings->setInt("user_stage", 1);
    settings->setBool("item_1_unlock", true);
    // Board keys end in stage and size with a prefix that may be empty: "_20_1" is read as "20_1"
    // and "31_20_2" as "20_2". The player_id value also consists of zeros and ones but must not be
    // taken for a board, hence the two boards expected below.
    settings->setString("_20_1", "0110000000000000000000000");
    settings->setString("31_20_2", std::string(64, '0'));
    settings->setString("player_id", "0101");
    // The snapshot is read from the files, so the settings are flushed and the database instance
    // is destroyed first.
    settings->flush();
    DatabaseUtil::destroyInstance();

    const StoredProgress stored = StoredProgress::read(env.writableDir);
    EXPECT_TRUE(stored.problems.empty());
    EXPECT_TRUE(stored.databaseRead);
    EXPECT_TRUE(stored.settingsRead);
    ASSERT_EQ(stored.stages.size(), 2u);
    EXPECT_EQ(stored.stages.at(1).star, 3);
    EXPECT_EQ(stored.stages.at(1).playCounts[0], 2);
    EXPECT_EQ(stored.stages.at(1).bestTime, 33);
    EXPECT_EQ(stored.stages.at(2).playCounts[1], 0) << "NULL reads 0";
    EXPECT_EQ(stored.bestStage(), 1);
    ASSERT_EQ(stored.jigsaws.count(10), 1u);
    EXPECT_TRUE(stored.jigsaws.at(10).unlocked[0]);
    EXPECT_EQ(stored.jigsaws.at(10).bestTimes[0], 57);
    EXPECT_EQ(stored.episodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(stored.gold, 120);
    EXPECT_EQ(stored.pieces, 75);
    // 75 pieces held plus the 25 that the unlocked first size cost.
    EXPECT_EQ(stored.piecesEarned(), 100) << "held, and spent on the unlocked size";
    EXPECT_EQ(stored.wands, 4);
    EXPECT_EQ(stored.wandMax, 5);
    EXPECT_EQ(stored.bestStageSetting, 1);
    EXPECT_TRUE(stored.itemsUnlocked.at(1));
    // Item 2 was not set above, yet at() needs an entry, so reading must store false for an item
    // without a setting.
    EXPECT_FALSE(stored.itemsUnlocked.at(2));
    EXPECT_EQ(stored.savedBoards.size(), 2u);
    EXPECT_EQ(stored.savedBoards.at("20_1"), "0110000000000000000000000");
    EXPECT_EQ(stored.savedBoards.count("20_2"), 1u);
}

TEST(StoredProgressTest, ADamagedSaveIsAProblemAndCountsAsGoingBackwards) {
    TestEnvironment env;
    // The database is 5000 bytes that are no database, and the settings lack their closing brace,
    // so neither can be parsed.
    std::ofstream(env.writableDir + "/gknotsave.db3") << std::string(5000, 'x');
    std::ofstream(env.writableDir + "/settings.json") << "{\"user_coin\": 1";
    const StoredProgress stored = StoredProgress::read(env.writableDir);
    EXPECT_EQ(stored.problems.size(), 2u);
    EXPECT_FALSE(stored.databaseRead);
    EXPECT_FALSE(stored.settingsRead);
    const std::vector<std::string> back = stored.wentBackFrom(partWay());
    // Exactly two lines: an unreadable part is reported once, not as the loss of each record it
    // held.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], "the save database could be read before, not now");
    EXPECT_EQ(back[1], "the stored settings could be read before, not now");
    // Absent files are not damage; a device that has never run the game has none.
    EXPECT_TRUE(StoredProgress::read(env.writableDir + "/nothing-here").problems.empty()) << "a new device";
}

TEST(StoredProgressTest, EveryStepBackwardsIsNamedAndProgressIsNot) {
    using Change = std::function<void(StoredProgress&)>;
    const struct {
        const char* name;
        Change change;
        // Part of a message is enough, and it has to occur in at least one of the lines reported.
        const char* named;  // "" when nothing went backwards
    } cases[] = {
        {"nothing changed", [](StoredProgress&) {}, ""},
        {"a stage cleared, a jigsaw completed",
         [](StoredProgress& p) {
             p.stages[4].star = 3;
             p.stages[4].bestTime = 50;
             p.jigsaws[10].bestTimes[0] = 70;
             // Dropping the board is allowed here because the same size now has a best time; the
             // last case drops it without one and is reported.
             p.savedBoards.clear();
         },
         ""},
        {"a better time, more plays",
         [](StoredProgress& p) {
             // A lower time is the better one, so 40 to 20 is progress, while 41 and 0 are
             // reported in later cases.
             p.stages[2].bestTime = 20;
             p.stages[2].playCounts[3] = 2;
         },
         ""},
        {"pieces spent on an unlock",
         [](StoredProgress& p) {
             // The held pieces fall from 30 to -34, but the comparison is of pieces earned, which
             // adds back the price of unlocked sizes. The "pieces lost" case drops a single piece
             // with no unlock to explain it.
             p.pieces -= 64;
             p.jigsaws[10].unlocked[1] = true;
         },
         ""},
        {"wands spent", [](StoredProgress& p) { p.wands = 0; }, ""},
        {"a stage record lost", [](StoredProgress& p) { p.stages.erase(2); },
         "the record of stage 2 is gone"},
        {"stars lost", [](StoredProgress& p) { p.stages[3].star = 0; }, "stage 3 lost its stars"},
        {"the best stage fell", [](StoredProgress& p) { p.stages[3].star = 0; }, "best stage 3 fell to 2"},
        {"a play count fell", [](StoredProgress& p) { p.stages[4].playCounts[0] = 0; }, "step 1 fell"},
        {"a best time lost", [](StoredProgress& p) { p.stages[1].bestTime = 0; }, "went from 40 to 0"},
        {"a worse best time", [](StoredProgress& p) { p.stages[1].bestTime = 41; }, "went from 40 to 41"},
        {"an episode closed", [](StoredProgress& p) { p.episodes.clear(); }, "episode 1 is no longer open"},
        {"a jigsaw record lost", [](StoredProgress& p) { p.jigsaws.clear(); }, "jigsaw record of stage 10"},
        {"a jigsaw size locked", [](StoredProgress& p) { p.jigsaws[10].unlocked[0] = false; },
         "size 1 is locked again"},
        {"gold lost", [](StoredProgress& p) { p.gold = 90; }, "gold fell from 100 to 90"},
        {"pieces lost", [](StoredProgress& p) { p.pieces = 29; }, "the pieces earned fell"},
        {"fewer wands at most", [](StoredProgress& p) { p.wandMax = 4; }, "the most wands fell"},
        {"the stored best stage fell", [](StoredProgress& p) { p.bestStageSetting = 0; },
         "the stored best stage fell"},
        {"an item locked", [](StoredProgress& p) { p.itemsUnlocked[1] = false; }, "item 1 is locked again"},
        {"a placed piece lifted", [](StoredProgress& p) { p.savedBoards["10_1"][1] = '0'; },
         "went from 3 placed pieces to 2"},
        {"a saved board dropped without a completion", [](StoredProgress& p) { p.savedBoards.clear(); },
         "went from 3 placed pieces to 0"},
    };
    const StoredProgress before = partWay();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one change from leaking into the next.
        StoredProgress after = before;
        c.change(after);
        const std::vector<std::string> back = after.wentBackFrom(before);
        if (std::string(c.named).empty()) {
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(back.empty()) << back.front();
            continue;
        }
        ASSERT_FALSE(back.empty());
        bool found = false;
        // One change can yield several lines: taking the stars of stage 3 also lowers the best
        // stage from 3 to 2, and two cases look for one line each.
        for (const std::string& line : back) found = found || line.find(c.named) != std::string::npos;
        EXPECT_TRUE(found) << back.front();
    }
}

}  // namespace
