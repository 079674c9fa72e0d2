/*
 * Checks that DeviceKey::get makes a 64-character key, stores it as the whole content of its file
 * and returns the same one on later calls. Each TestEnvironment stands for one install. The tests
 * compare the returned key with the raw file text, so even a trailing newline in the file would
 * fail them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/DeviceKey.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "support/TestEnvironment.h"

namespace {

std::string keyFile() {
    return loom::FileUtils::getInstance()->getWritablePath() + DeviceKey::kFileName;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DeviceKeyTest, EachInstallMakesItsOwnKeyOnceAndKeepsItApartFromTheSettings) {
    std::string first;
    {
        TestEnvironment env;
        first = DeviceKey::get();
        EXPECT_EQ(first.size(), 64u);
        EXPECT_EQ(DeviceKey::get(), first) << "the same key on every call";
        EXPECT_EQ(fileText(keyFile()), first);
        loom::Settings::getInstance()->setString("language_code", "en");
        ASSERT_TRUE(loom::Settings::getInstance()->flush());
        EXPECT_EQ(fileText(loom::Settings::getInstance()->getFilePath()).find(first), std::string::npos);
    }
    TestEnvironment other;
    EXPECT_NE(DeviceKey::get(), first) << "another install, another key";
}

TEST(DeviceKeyTest, AKeyFileThatHoldsNoKeyIsReplaced) {
    TestEnvironment env;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // get() looks.
    std::ofstream(keyFile()) << "not a key";
    const std::string key = DeviceKey::get();
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(fileText(keyFile()), key);
    EXPECT_EQ(DeviceKey::get(), key);
}

}  // namespace
