/*
 * Checks that the device id survives a restart, by running a small probe program in a new process
 * for each launch and reading the id from its output. Each test works in a temporary directory,
 * whose subdirectories act as separate installs.
 */
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/bridge/BridgeTestFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The device id a fresh process reads with the given writable directory.
std::string deviceIdOfNewProcess(const fs::path& directory) {
    // The variable is set for the child process alone. The quotes keep a path with spaces in one
    // piece.
    std::string command = "GK_WRITABLE_DIR='" + directory.string() + "' '" GK_DEVICE_ID_PROBE "'";
    FILE* output = popen(command.c_str(), "r");
    if (!output) return "(probe did not start)";
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, output)) text += buffer;
    int status = pclose(output);
    // Failures come back as text in parentheses, so the caller's length check fails and prints the
    // reason.
    if (status != 0) return "(probe failed: " + text + ")";
    const std::string marker = "device id: ";
    size_t start = text.find(marker);
    if (start == std::string::npos) return "(no device id in: " + text + ")";
    start += marker.size();
    return text.substr(start, text.find('\n', start) - start);
}

class DeviceIdTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        root_ = gktest::makeTempDir("gk-device");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        // Passing an error code keeps remove_all from throwing, so the base TearDown still runs.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        BridgeTest::TearDown();
    }
    fs::path root_;
};

TEST_F(DeviceIdTest, SeparateLaunchesReadTheSameDeviceId) {
    std::string first = deviceIdOfNewProcess(root_ / "phone");
    std::string second = deviceIdOfNewProcess(root_ / "phone");
    ASSERT_EQ(first.size(), 32u) << first;
    EXPECT_EQ(second, first);
    EXPECT_NE(deviceIdOfNewProcess(root_ / "other-phone"), first);  // kept per install, not built in
}

TEST_F(DeviceIdTest, DamagedStoredIdIsReplacedOnceAndThenKept) {
    // Damaged means empty, not hex, upper case or too short. The third has the right length of 32
    // and fails only for its capital letters.
    const char* damaged[] = {"", "not-an-id", "0123456789ABCDEF0123456789ABCDEF", "0123"};
    int index = 0;
    for (const char* contents : damaged) {
        SCOPED_TRACE(contents);
        fs::path directory = root_ / std::to_string(index++);
        fs::create_directories(directory);
        std::ofstream(directory / "device_id") << contents;
        std::string made = deviceIdOfNewProcess(directory);
        ASSERT_EQ(made.size(), 32u) << made;
        // A second launch must read the replacement back and not make another.
        EXPECT_EQ(deviceIdOfNewProcess(directory), made);
    }
}

}  // namespace
