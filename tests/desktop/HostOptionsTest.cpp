#include <gtest/gtest.h>

#include "desktop/HostOptions.h"

namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    bool ok;
    uint64_t frames;
    std::string configPath;
    bool offline;
    bool help;
    int episodes = 2;
    bool quiet = false;
};

TEST(HostOptionsTest, CommandLinesAreReadOrRefused) {
    const OptionsCase cases[] = {
        {{}, true, 0, "", false, false},
        {{"--frames", "120"}, true, 120, "", false, false},
        {{"--config", "/tmp/a b.conf", "--offline"}, true, 0, "/tmp/a b.conf", true, false},
        {{"--help"}, true, 0, "", false, true},
        {{"-h"}, true, 0, "", false, true},
        {{"--frames", "100000000"}, true, 100000000, "", false, false},
        {{"--frames"}, false, 0, "", false, false},
        {{"--frames", "0"}, false, 0, "", false, false},
        {{"--frames", "-5"}, false, 0, "", false, false},
        {{"--frames", "12x"}, false, 0, "", false, false},
        {{"--frames", "100000001"}, false, 0, "", false, false},
        {{"--frames", "99999999999999999999999"}, false, 0, "", false, false},
        {{"--config"}, false, 0, "", false, false},
        {{"--config", ""}, false, 0, "", false, false},
        {{"--fast"}, false, 0, "", false, false},
        {{"--episodes", "1", "--quiet"}, true, 0, "", false, false, 1, true},
        {{"--episodes", "36"}, true, 0, "", false, false, 36},
        {{"--episodes"}, false, 0, "", false, false},
        {{"--episodes", "0"}, false, 0, "", false, false},
        {{"--episodes", "37"}, false, 0, "", false, false},
        {{"--episodes", "two"}, false, 0, "", false, false},
        {{"--episodes", "-1"}, false, 0, "", false, false},
        {{"--episodes", "002"}, false, 0, "", false, false},
    };
    for (const OptionsCase& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        HostOptions options;
        std::string error;
        EXPECT_EQ(options.parse(c.arguments, &error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.configPath, c.configPath);
        EXPECT_EQ(options.offline, c.offline);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.episodes, c.episodes);
        EXPECT_EQ(options.quiet, c.quiet);
    }
}

TEST(HostOptionsTest, ScreenshotOptionsNameAFolderAndAFrameCount) {
    const struct {
        std::vector<std::string> arguments;
        bool ok;
        std::string dir;
        uint64_t every;
    } cases[] = {
        {{"--screenshots", "shots"}, true, "shots", 0},
        {{"--screenshots", "/tmp/a b", "--screenshot-every", "30", "--frames", "90"}, true, "/tmp/a b", 30},
        {{"--screenshot-every", "30", "--screenshots", "shots"}, true, "shots", 30},
        {{"--screenshots"}, false, "", 0},
        {{"--screenshots", ""}, false, "", 0},
        {{"--screenshot-every", "30"}, false, "", 0},
        {{"--screenshots", "shots", "--screenshot-every", "0"}, false, "", 0},
        {{"--screenshots", "shots", "--screenshot-every"}, false, "", 0},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        HostOptions options;
        std::string error;
        EXPECT_EQ(options.parse(c.arguments, &error), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(options.screenshotDir, c.dir);
        EXPECT_EQ(options.screenshotEvery, c.every);
    }
}

}  // namespace
