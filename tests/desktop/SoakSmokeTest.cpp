#include <gtest/gtest.h>

#include <filesystem>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A few lives of the soak: the host started, killed at random points of its course and started
// again on one device, with what the device stored read after every life.
TEST(SoakSmokeTest, AFewLivesKilledAtRandomPointsLoseNothing) {
    const fs::path dir = gktest::makeTempDir("gk-soak");
    ASSERT_FALSE(dir.empty());
    const gktest::CommandResult run =
        gktest::runCommand("'" GK_SOAK "' --lives 4 --seed 5 --dir '" + dir.string() + "'");
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("== Soak: 4 lives"), std::string::npos) << output;
    EXPECT_NE(output.find("Nothing stored went backwards."), std::string::npos) << output;
    for (int life = 1; life <= 4; ++life)
        EXPECT_NE(output.find("life " + std::to_string(life) + " (device "), std::string::npos) << life;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
