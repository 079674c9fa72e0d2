/*
 * These tests pin down which command lines the host accepts and what values come out of them. Each
 * test is a table of argument lists run through a new HostOptions, so nothing carries over between
 * rows. The shared helper checks acceptance and the error text first, and only rows expected to be
 * accepted go on to have their values compared. The rows sit on both sides of each numeric limit
 * and cover options that depend on or exclude one another.
 */
#include <gtest/gtest.h>

#include "desktop/HostOptions.h"

namespace {

// Joins the arguments into a label for failure messages. Each one is followed by a space, so an
// empty argument shows up only as an extra space.
std::string lineOf(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) line += argument + " ";
    return line;
}

// Parses a case's command line, accepted or refused (with a reason) as the case expects. True
// when it was accepted, so the case's values can be checked.
bool parses(HostOptions& options, const std::vector<std::string>& arguments, bool ok) {
    std::string error;
    EXPECT_EQ(options.parse(arguments, &error), ok) << error;
    // An error text must be present exactly when the line is refused; an accepted line that leaves
    // a message behind fails as well.
    EXPECT_EQ(error.empty(), ok);
    // This is the expected outcome, not the parser's own answer. If a line that should pass is
    // refused, the failure is recorded above and the caller still compares the values.
    return ok;
}

// In refused rows the values after the flag are only fillers and are never compared. The last two
// members have initialisers, so rows that don't concern them can stop early and still expect 2
// episodes and no quiet mode.
struct OptionsCase {
    std::vector<std::string> arguments;
    bool ok;
    // Zero is expected when no frame count is given. An explicit "--frames 0" is refused, so the
    // two can't be confused.
    uint64_t frames;
    std::string configPath;
    bool offline;
    bool help;
    int episodes = 2;
    bool quiet = false;
};

TEST(HostOptionsTest, CommandLinesAreReadOrRefused) {
    // Frame counts run from 1 to 100000000, and 100000001 is refused. The 23-digit number is too
    // large for 64 bits, so it shows that overflow is refused rather than wrapped into range.
    // Episodes run from 1 to 36; "002" is refused even though its numeric value would be in range.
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
        SCOPED_TRACE(lineOf(c.arguments));
        HostOptions options;
        // A refused line has no values worth checking, so the loop moves on to the next row.
        if (!parses(options, c.arguments, c.ok)) continue;
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.configPath, c.configPath);
        EXPECT_EQ(options.offline, c.offline);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.episodes, c.episodes);
        EXPECT_EQ(options.quiet, c.quiet);
    }
}

TEST(HostOptionsTest, ScreenshotOptionsNameAFolderAndAFrameCount) {
    // An interval needs a folder to go with it, in either order on the line, and is refused alone.
    // A folder without an interval is fine and leaves the interval at 0, which is why an explicit
    // 0 is refused.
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
        SCOPED_TRACE(lineOf(c.arguments));
        HostOptions options;
        if (!parses(options, c.arguments, c.ok)) continue;
        EXPECT_EQ(options.screenshotDir, c.dir);
        EXPECT_EQ(options.screenshotEvery, c.every);
    }
}

TEST(HostOptionsTest, WindowOptionsPickTheDisplayTheSizeAndWhoPlays) {
    using Display = HostOptions::Display;
    // Each side of the size may be 1 to 16384, joined by a lower-case x: "1x16384" passes, while
    // "16385x800" and "480X800" don't. Repeating --window is harmless, but it can't be combined
    // with --headless or with --screenshots. Screenshots do go together with --headless.
    const struct {
        std::vector<std::string> arguments;
        bool ok;
        Display display;
        // Both stay 0 when no size is given. Since "0x800" is refused, a zero can only mean that
        // the size was left open.
        int width, height;
        bool landscape, autoplay;
    } cases[] = {
        {{}, true, Display::Auto, 0, 0, false, false},
        {{"--window"}, true, Display::Window, 0, 0, false, false},
        {{"--headless"}, true, Display::Headless, 0, 0, false, false},
        {{"--window", "--window"}, true, Display::Window, 0, 0, false, false},
        {{"--size", "480x800", "--landscape", "--autoplay"}, true, Display::Auto, 480, 800, true, true},
        {{"--size", "1x16384"}, true, Display::Auto, 1, 16384, false, false},
        {{"--headless", "--screenshots", "shots"}, true, Display::Headless, 0, 0, false, false},
        {{"--window", "--headless"}, false, Display::Auto, 0, 0, false, false},
        {{"--size"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "480"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "480x"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "x800"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "0x800"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "16385x800"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "99999999999x800"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "-480x800"}, false, Display::Auto, 0, 0, false, false},
        {{"--size", "480X800"}, false, Display::Auto, 0, 0, false, false},
        {{"--window", "--screenshots", "shots"}, false, Display::Auto, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(lineOf(c.arguments));
        HostOptions options;
        if (!parses(options, c.arguments, c.ok)) continue;
        EXPECT_EQ(options.display, c.display);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.landscape, c.landscape);
        EXPECT_EQ(options.autoplay, c.autoplay);
    }
}

}  // namespace
