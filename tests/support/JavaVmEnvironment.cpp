/*
 * Brings up one Java VM for the whole test program and removes its temporary directory at the end.
 * GoogleTest runs SetUp before the first test and TearDown after the last; the accessors hand
 * tests what SetUp stored.
 */
#include "tests/support/JavaVmEnvironment.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>

#include "bridge/JavaVmHost.h"
#include "bridge/StandInActivity.h"
#include "engine/services/FileUtils.h"
#include "support/TempDir.h"

namespace {

std::string g_writableDirectory;
std::string g_temporaryDirectory;
int g_boundCallbacks = 0;

std::string makeTemporaryDirectory() { return gktest::makeTempDir("gk-jvm"); }

// Registers during static initialisation, before the tests run. GoogleTest owns the object and
// deletes it.
const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace

void JavaVmEnvironment::SetUp() {
    g_temporaryDirectory = makeTemporaryDirectory();
    ASSERT_FALSE(g_temporaryDirectory.empty()) << "no temporary directory for the Java VM";
    loom::FileUtils::getInstance()->setWritablePath(g_temporaryDirectory);
    // Read back after setting, so the VM gets the path as FileUtils reports it.
    g_writableDirectory = loom::FileUtils::getInstance()->getWritablePath();

    gk::JavaVmSettings settings;
    settings.writableDir = g_writableDirectory;
    std::string error;
    ASSERT_TRUE(gk::JavaVmHost::start(settings, &error))
        << error << " (class path " << gk::JavaVmHost::defaultClassPath() << ")";
    g_boundCallbacks = gk::JavaVmHost::registerActivityNatives(RTLD_DEFAULT);
    gk::StandInActivity::reset();
}

void JavaVmEnvironment::TearDown() {
    if (g_temporaryDirectory.empty()) return;
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(g_temporaryDirectory, ignored);
}

const std::string& JavaVmEnvironment::writableDirectory() {
    return g_writableDirectory;
}

int JavaVmEnvironment::boundCallbacks() {
    return g_boundCallbacks;
}
