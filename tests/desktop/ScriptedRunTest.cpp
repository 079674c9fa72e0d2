#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/StoredProgress.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The built host's scripted player through its whole course, offline, in a fresh writable
// directory; what it stored is read back from the files.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = gktest::makeTempDir("gk-scripted");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The host's exit code; its output in `output`.
    int runHost(const std::string& arguments) {
        const gktest::CommandResult run =
            gktest::runCommand("GK_WRITABLE_DIR='" + dir_.string() + "' '" GK_DESKTOP_HOST "' " + arguments);
        output = run.output;
        return run.exitCode;
    }
    size_t count(const std::string& what) const {
        size_t found = 0;
        for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++found;
        return found;
    }
    std::string tail() const { return output.substr(output.size() > 8000 ? output.size() - 8000 : 0); }

    fs::path dir_;
    std::string output;
};

// A new player clears every stage of episodes 1 and 2 and plays the jigsaws of stages 10 and 20;
// the save keeps all of it, and a second launch finds nothing left to do.
TEST_F(ScriptedRunTest, TheFirstTwoEpisodesAreClearedAndTheirJigsawsPlayedOnRecord) {
    ASSERT_EQ(runHost("--offline --quiet --episodes 2 --frames 200000"), 0) << tail();
    EXPECT_EQ(count("== The player has cleared episodes 1 to 2; it stops here."), 1u) << tail();
    for (int stage = 1; stage <= 20; ++stage)
        EXPECT_EQ(count("== Stage " + std::to_string(stage) + " is cleared; the player taps "), 1u) << stage;
    EXPECT_EQ(count("== The player takes the portal to episode 2."), 1u);
    EXPECT_EQ(count("== The player answers Later to the rating."), 1u) << "episode 2 completed";
    for (const char* item : {"potion", "row broom", "column broom", "stone", "random view"})
        EXPECT_EQ(count(std::string("== The player taps the ") + item + " the item tutorial points at."), 1u)
            << item;

    const StoredProgress stored = StoredProgress::read(dir_.string());
    EXPECT_TRUE(stored.problems.empty()) << stored.problems.front();
    EXPECT_EQ(stored.bestStage(), 20);
    EXPECT_EQ(stored.bestStageSetting, 20) << "stored when the game went to the background";
    ASSERT_EQ(stored.stages.size(), 20u);
    for (const auto& [number, stage] : stored.stages) {
        EXPECT_EQ(stage.star, 3) << number;
        EXPECT_GT(stage.bestTime, 0) << number;
        EXPECT_EQ(stage.playCounts[0], 1) << number << " played once";
    }
    EXPECT_EQ(stored.episodes, (std::vector<int>{1, 2}));
    ASSERT_EQ(stored.jigsaws.size(), 2u);
    for (int jigsaw : {10, 20}) {
        SCOPED_TRACE(jigsaw);
        ASSERT_EQ(stored.jigsaws.count(jigsaw), 1u);
        EXPECT_TRUE(stored.jigsaws.at(jigsaw).unlocked[0]);
        EXPECT_GT(stored.jigsaws.at(jigsaw).bestTimes[0], 0) << "the 5 x 5 size completed";
        EXPECT_FALSE(stored.jigsaws.at(jigsaw).unlocked[1]);
    }
    EXPECT_TRUE(stored.savedBoards.empty()) << "a completed jigsaw leaves no saved board";
    for (int kind = 1; kind <= 5; ++kind) EXPECT_TRUE(stored.itemsUnlocked.at(kind)) << kind;
    EXPECT_TRUE(stored.itemsUnlocked.at(10)) << "the 100-piece gift taken";
    // The gift and what stages 10 and 20 gave, less the two unlocks.
    EXPECT_GE(stored.pieces, 100 + 2 * 30 - 2 * 25);
    EXPECT_EQ(stored.gold, 100);

    ASSERT_EQ(runHost("--offline --quiet --episodes 2 --frames 20000"), 0) << tail();
    EXPECT_EQ(count("== The player has cleared episodes 1 to 2; it stops here."), 1u) << tail();
    EXPECT_EQ(count("== The player taps Play on the card"), 0u) << tail();
    EXPECT_TRUE(StoredProgress::read(dir_.string()).wentBackFrom(stored).empty());
}

}  // namespace
