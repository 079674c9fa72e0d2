#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/StageBuilder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pack's catalogue is made at build time; running the generator again must give the same
// bytes, so the committed data and tool always reproduce what the game reads.
TEST(StageGenerator, ReproducesThePackCatalogue) {
    const auto out = std::filesystem::temp_directory_path() / ("gk_stagegen_" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string(GK_STAGEGEN) + " --data " + GK_TOOLS_DATA_DIR + " --font " +
                                GK_SYMBOL_FONT + " --out " + out.string() + " --no-pictures";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string fresh = readFile((out / "json/stage.json").string());
    const std::string built = readFile(std::string(GK_ASSETS_DIR) + "/json/stage.json");
    std::filesystem::remove_all(out);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(fresh == built) << "the built json/stage.json differs from a fresh run of the generator";
}

TEST(StageGenerator, RejectsBrokenDataWithAMessage) {
    const auto dir = std::filesystem::temp_directory_path() / ("gk_stagegen_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "subjects.tsv") << "broken line without tabs\n";
    std::ofstream(dir / "pixelart.txt") << "";
    std::ofstream(dir / "stage_sizes.txt") << "size 1 700 10\n";
    gkt::SubjectCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.load((dir / "subjects.tsv").string(), (dir / "pixelart.txt").string(),
                                (dir / "stage_sizes.txt").string(), &error));
    EXPECT_NE(error.find("12 tab-separated fields"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(StageFairness, CatchesUnfairDefinitions) {
    gkt::StageDefinition d;
    d.stage = 5;
    d.side = 4;
    // Step 1 is the ambiguous diagonal, the other steps are full blocks.
    d.colorInfo = "1011"
                  "0111"
                  "1111"
                  "1111";
    d.randomInfo = std::string(16, '0');
    d.openInfo = std::string(16, '0');
    std::string why;
    EXPECT_FALSE(gkt::StageBuilder::isFair(d, &why));
    EXPECT_NE(why.find("step 1"), std::string::npos) << why;

    d.openInfo[0] = '1';  // opening one cell settles the diagonal
    EXPECT_TRUE(gkt::StageBuilder::isFair(d, &why)) << why;

    d.randomInfo[1] = '1';  // a random cell on an empty cell is meaningless
    EXPECT_FALSE(gkt::StageBuilder::isFair(d, &why));
    d.randomInfo[1] = '0';

    d.openInfo = std::string(16, '1');  // nothing left to paint
    EXPECT_FALSE(gkt::StageBuilder::isFair(d, &why));
    EXPECT_NE(why.find("nothing left"), std::string::npos) << why;
}

TEST(StageFairness, RandomCellMustKeepEveryOutcomeUnique) {
    gkt::StageDefinition d;
    d.stage = 7;
    d.side = 4;
    d.colorInfo = std::string(16, '1');
    d.openInfo = std::string(16, '0');
    d.randomInfo = std::string(16, '0');
    std::string why;
    ASSERT_TRUE(gkt::StageBuilder::isFair(d, &why)) << why;
    // Two random cells on a diagonal of a full step: both empty gives the ambiguous diagonal
    // only when they sit on one diagonal of the 2 x 2 step.
    d.randomInfo[0] = '1';
    d.randomInfo[5] = '1';
    EXPECT_FALSE(gkt::StageBuilder::isFair(d, &why));
}

}  // namespace
