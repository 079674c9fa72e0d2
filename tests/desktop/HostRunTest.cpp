#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct HostResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built desktop host in a fresh writable directory.
class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = gktest::makeTempDir("gk-host");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    HostResult runHost(const std::string& arguments, const std::string& environment = "") {
        std::string command = "GK_WRITABLE_DIR='" + dir_.string() + "' " + environment +
                              " '" GK_DESKTOP_HOST "' " + arguments + " 2>&1";
        HostResult result;
        FILE* output = popen(command.c_str(), "r");
        if (!output) return result;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, output)) result.output += buffer;
        int status = pclose(output);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string readFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(HostRunTest, ScriptedRunShowsWhatExistsAndStops) {
    HostResult result = runHost("--frames 5");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const char* expected[] = {
        "4 of 4 activity callbacks bound",
        "The game itself is not there yet",
        "package           com.kavendrel.glimmerknot",
        "network           online",
        "Payload cipher: a request enciphered under the configured key reads back unchanged",
        "Store: a test purchase reached the game's callback on the frame thread after 1 frame(s)",
        "Stage 21: a 10 x 10 picture in four steps of 5 x 5.",
        "Steps cleared: 4 of 4, wrong cells: 0.",
        "Ran 5 more frame(s)",
        "BoardMain tag=-1",
    };
    for (const char* text : expected) EXPECT_NE(result.output.find(text), std::string::npos) << text;
}

TEST_F(HostRunTest, OfflineSwitchReachesTheGame) {
    HostResult result = runHost("--frames 1 --offline");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("network           offline"), std::string::npos) << result.output;
}

TEST_F(HostRunTest, SecretsAndTheDeviceIdAreNeverPrinted) {
    const fs::path config = dir_ / "settings.conf";
    std::ofstream(config)
        << "payload_key = FILESECR\nserver_endpoint = https://secret-host.example/api/interface.php\n"
           "fan_page = https://secret-fans.example/\nSECRETLINE\n";
    HostResult result = runHost("--frames 2 --config '" + config.string() + "'",
                                "GK_PAYLOAD_KEY=ENVSECRT GK_WEB_HOST=https://secret-web.example/");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("reads back unchanged"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("line 4: no \"key = value\""), std::string::npos) << result.output;
    const std::string deviceId = readFile(dir_ / "device_id");
    ASSERT_EQ(deviceId.size(), 32u);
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
    std::ofstream(dir_ / "glimmerknot.conf") << "payload_key = short\n";
    HostResult result = runHost("--frames 1");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("glimmerknot.conf and the environment"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("payload_key is not eight upper-case letters"), std::string::npos);
}

}  // namespace
