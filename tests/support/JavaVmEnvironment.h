#pragma once

#include <gtest/gtest.h>

#include <string>

// Starts the Java VM with the stand-in activity once per test process, before the first test, and
// binds the activity's callbacks to the game library the suite links. The app's writable
// directory (where the activity keeps the device id) is a fresh temporary directory, removed at
// the end, so no run sees another's files. Every suite made with gk_add_jvm_test_suite has it.
class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // The writable directory the VM was handed (ends with "/").
    static const std::string& writableDirectory();
    // How many of the library's four callbacks the activity is bound to.
    static int boundCallbacks();
};
