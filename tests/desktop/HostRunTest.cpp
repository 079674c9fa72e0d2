/*
 * These tests run the built desktop host as a separate process and judge it by its exit code, its
 * printed output and the files it leaves behind. The fixture gives each test its own writable
 * directory and a fixed environment in which sign-in fails quickly and no display exists; a test
 * overrides single variables to add a server, a display or other settings. Runs are bounded by a
 * frame count, so the host ends by itself. The picture and window tests are compiled only when the
 * matching build macros are defined.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoopbackGameServer.h"
#include "engine/services/ImageDecoder.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;

using HostResult = gktest::CommandResult;

// Runs the built desktop host in a fresh writable directory.
class HostRunTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the host is never started with
    // an empty writable path.
    void SetUp() override {
        dir_ = gktest::makeTempDir("gk-host");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // With an error code the removal reports trouble instead of throwing, so a failed clean-up
        // doesn't fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Builds one shell line of variable assignments, the quoted program path and the arguments.
    // The caller's assignments come after the fixed ones, and the later assignment to a name wins,
    // so passing DISPLAY or GK_SERVER_ENDPOINT replaces the value set here. The arguments are
    // inserted as they are, so callers must quote paths themselves.
    HostResult runHost(const std::string& arguments, const std::string& environment = "") {
        // Nothing listens on port 1: a sign-in the run attempts fails at once, on this machine. The
        // machine has no display unless the test gives it one, and no sound card that plays.
        std::string command =
            "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy GK_WRITABLE_DIR='" +
            dir_.string() + "' GK_SERVER_ENDPOINT=http://127.0.0.1:1/api/interface.php " + environment +
            " '" GK_DESKTOP_HOST "' " + arguments;
        return gktest::runCommand(command);
    }

    // Returns the whole file, or an empty string when it can't be opened, so a missing file shows
    // up in the caller's check on the content.
    std::string readFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(HostRunTest, ScriptedRunStartsTheGameShowsItsScenesAndPressesPlay) {
    // The expected times follow from 60 frames a second: frame 1 is at 1/60 s, printed as 0.02,
    // and 120 frames make 2.00 s.
    HostResult result = runHost("--frames 120");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const char* expected[] = {
        "4 of 4 activity callbacks bound",
        "== Splash scene, frame 0 (0.00 s):",
        "texture=\"images/login/loading.png\"",
        "== Sign-in scene, frame 1 (0.02 s):",
        "text=\"Log in\"",
        "text=\"Play\"",
        "== The player taps Play.",
        "== Ran 120 frame(s), 2.00 s of game time; the game went to the background.",
    };
    // Each search starts where the last text was found, so the texts must appear in this order and
    // not merely somewhere. After a miss the position stays put, so the remaining texts are still
    // checked and one failure doesn't hide the others.
    size_t from = 0;
    for (const char* text : expected) {
        const size_t found = result.output.find(text, from);
        EXPECT_NE(found, std::string::npos) << text << "\n" << result.output;
        if (found != std::string::npos) from = found;
    }
    EXPECT_EQ(result.output.find("not there yet"), std::string::npos);
}

TEST_F(HostRunTest, WithoutAConnectionOrAServerPlayGoesOnToTheMapFromTheLocalStore) {
    // Two ways of having no server: the first run is told that it is offline, the second tries the
    // dead endpoint and has the connection fail. Both must reach the map.
    const char* runs[] = {"--frames 120 --offline", "--frames 120"};
    for (const char* arguments : runs) {
        SCOPED_TRACE(arguments);
        HostResult result = runHost(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // The position of the tap is kept so that the map is looked for only after it; a map scene
        // printed earlier wouldn't count.
        const size_t tapped = result.output.find("== The player taps Play.");
        ASSERT_NE(tapped, std::string::npos) << result.output;
        EXPECT_NE(result.output.find("== Episode map scene", tapped), std::string::npos) << result.output;
    }
}

#ifdef GK_HOST_DRAWS
TEST_F(HostRunTest, ScreenshotsKeepEveryMilestoneAsAPicture) {
    // The folder isn't created here, so the host has to make it.
    const fs::path shots = dir_ / "shots";
    HostResult result =
        runHost("--frames 400 --offline --screenshots '" + shots.string() + "' --screenshot-every 150");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The milestones the host prints, in their order, then every 150th frame.
    const char* expected[] = {"001-splash.png",      "002-sign-in.png",  "003-sign-in-taps-play.png",
                              "004-episode-map.png", "frame-000150.png", "frame-000300.png"};
    for (const char* name : expected) {
        SCOPED_TRACE(name);
        const fs::path picture = shots / name;
        ASSERT_TRUE(fs::exists(picture)) << result.output;
        // A PNG of the phone's frame.
        const std::string bytes = readFile(picture);
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        int width = 0, height = 0;
        // Reads the dimensions out of the image data itself, so a file with the right name but
        // broken content fails here.
        ASSERT_TRUE(
            loom::ImageDecoder::readSize(std::vector<uint8_t>(bytes.begin(), bytes.end()), width, height));
        EXPECT_EQ(width, 720);
        EXPECT_EQ(height, 1280);
        EXPECT_NE(result.output.find("Screenshot: " + picture.string()), std::string::npos) << result.output;
    }
}
#endif

#ifdef GK_HOST_WINDOW
// With a display the host opens its window, where the scripted player plays when asked to; the
// window closing at the end of the run sends the game to the background as any stop does.
TEST_F(HostRunTest, WithADisplayTheGameOpensAWindow) {
    // The display object stays in scope until the test ends, so it outlives the host process that
    // draws on it.
    gktest::XvfbDisplay x;
    ASSERT_TRUE(x.started()) << x.error();
    // The DISPLAY given here overrides the empty one from the fixture. The window is 270 by 480,
    // the same shape as the 720 by 1280 picture at 0.375 of its size. At 60 frames a second, 200
    // frames give the 3.33 s expected below.
    HostResult result = runHost("--frames 200 --offline --autoplay --size 270x480", "DISPLAY=" + x.name());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const char* expected[] = {"Window: 270 x 480 (OpenGL ES on ",
                              "Sound: dummy",
                              "== Sign-in scene",
                              "== The player taps Play.",
                              "== Episode map scene",
                              "== Ran 200 frame(s), 3.33 s of game time; the game went to the background."};
    // Another search in order, moving forward from match to match.
    size_t from = 0;
    for (const char* text : expected) {
        const size_t found = result.output.find(text, from);
        EXPECT_NE(found, std::string::npos) << text << "\n" << result.output;
        if (found != std::string::npos) from = found;
    }
}

TEST_F(HostRunTest, InAWindowThePersonPlaysUnlessAutoplayIsAsked) {
    gktest::XvfbDisplay x;
    ASSERT_TRUE(x.started()) << x.error();
    // The scripted run without a window taps Play within the same 120 frames, so the missing tap
    // below comes from the window being open without --autoplay and not from a run that ended too
    // soon.
    HostResult result = runHost("--frames 120 --offline --window --size 270x480", "DISPLAY=" + x.name());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("== Sign-in scene"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("== The player taps Play."), std::string::npos) << result.output;
}
#endif

TEST_F(HostRunTest, WithoutADisplayTheHostRunsHeadlessAndAWindowCannotBeForced) {
    // With no display and no display option the host falls back to running without a window, and
    // that counts as success.
    HostResult headless = runHost("--frames 5");
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(headless.output.find("Window:"), std::string::npos) << headless.output;
    // An explicit --window must not fall back in the same way: the host exits with 1 and says why.
    HostResult forced = runHost("--frames 5 --window");
    EXPECT_EQ(forced.exitCode, 1) << forced.output;
    EXPECT_NE(forced.output.find("cannot open a window"), std::string::npos) << forced.output;
}

TEST_F(HostRunTest, AScreenshotFolderThatCannotBeMadeStopsTheHost) {
    // A regular file stands where the parent folder would have to be. Creating a folder below it
    // fails whatever rights the user has, which a read-only directory wouldn't guarantee for root.
    const fs::path blocker = dir_ / "file";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the host starts.
    std::ofstream(blocker) << "not a folder";
    HostResult result = runHost("--frames 5 --screenshots '" + (blocker / "shots").string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("screenshot folder"), std::string::npos) << result.output;
}

TEST_F(HostRunTest, AgainstAGameServerPlaySignsInLoadsThePlayerAndOpensTheMap) {
    LoopbackGameServer server;
    // The replies are set before the host starts, because it contacts the server during the run.
    // Both carry the same user index, 31, so the loaded player matches the one who signed in.
    server.setDefault("mobile/connect", ServerReply::json(R"({"packet_status":0,"useridx":"31",)"
                                                          R"("userkey":"key-31","userid":"sns-31",)"
                                                          R"("sessionkey":"session-31"})"));
    server.setDefault("getUserInfoAll", ServerReply::json(R"({"packet_status":0,"useridx":"31","coin":77})"));
    // Replaces the dead endpoint of the fixture with the loopback server's address.
    HostResult result = runHost("--frames 400", "GK_SERVER_ENDPOINT=" + server.endpoint());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> commands = server.commands();
    // Fatal, because the next two lines index the list. More than two commands are allowed; only
    // the first two and their order are fixed.
    ASSERT_GE(commands.size(), 2u) << result.output;
    EXPECT_EQ(commands[0], "mobile/connect");
    EXPECT_EQ(commands[1], "getUserInfoAll");
    EXPECT_NE(result.output.find("== Episode map scene"), std::string::npos) << result.output;
}

TEST_F(HostRunTest, SecretsAndTheDeviceIdAreNeverPrinted) {
    const fs::path config = dir_ / "settings.conf";
    std::ofstream(config)
        << "payload_key = FILESECR\nserver_endpoint = http://127.0.0.1:1/secret-host/api/interface.php\n"
           "fan_page = https://secret-fans.example/\nSECRETLINE\n";
    // The environment gives a different key from the file, so both the overridden and the winning
    // value are looked for in the output.
    HostResult result = runHost("--frames 90 --config '" + config.string() + "'",
                                "GK_PAYLOAD_KEY=ENVSECRT GK_WEB_HOST=https://secret-web.example/");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Proves that the run got as far as a scene and printed something; the searches for secrets
    // would pass trivially on empty output.
    EXPECT_NE(result.output.find("== Sign-in scene"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("line 4: no \"key = value\""), std::string::npos) << result.output;
    // The host leaves its device id in the writable directory, and reading it back is how the test
    // learns which text must not be printed. The length check stops the test if the file is
    // missing or incomplete.
    const std::string deviceId = readFile(dir_ / "device_id");
    ASSERT_EQ(deviceId.size(), 32u);
    // The short prefix "secret-" covers the server, web and fan page addresses at once, since each
    // of them contains it.
    for (const std::string& secret : {std::string("FILESECR"), std::string("ENVSECRT"),
                                      std::string("secret-"), std::string("SECRETLINE"), deviceId}) {
        EXPECT_EQ(result.output.find(secret), std::string::npos) << secret << "\n" << result.output;
    }
}

TEST_F(HostRunTest, BadCommandLineOrMissingConfigFileIsRefused) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    // A command line that can't be understood exits with 2, while a well-formed one naming an
    // unreadable config file exits with 1. The message is checked too, so a refusal for some other
    // reason doesn't pass.
    const Case cases[] = {
        {"--frames none", 2, "--frames needs a whole number"},
        {"--bogus", 2, "unknown option \"--bogus\""},
        {"--frames 1 --config /nonexistent/glimmerknot.conf", 1, "cannot read the config file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        HostResult result = runHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(HostRunTest, ConfigFileInTheWritableDirectoryIsUsedWhenPresent) {
    // No --config is passed, so the host has to find this file by its name in the writable
    // directory. The key is deliberately bad: the complaint about it proves that the file was
    // really read.
    std::ofstream(dir_ / "glimmerknot.conf") << "payload_key = short\n";
    HostResult result = runHost("--frames 1");
    // A setting that looks wrong is only reported; the run still goes ahead and succeeds.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("glimmerknot.conf and the environment"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("payload_key is not eight upper-case letters"), std::string::npos);
}

}  // namespace
