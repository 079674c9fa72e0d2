#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "support/TempDir.h"

// Fresh engine state for one test: the fixtures as the only asset root, and a writable directory
// (with its own settings file) that nothing else sees.
class TestEnvironment {
public:
    TestEnvironment() {
        loom::Director::reset();
        writableDir = gktest::makeTempDir("gk-test");
        // Without a directory of its own the test must not touch any shared one.
        if (writableDir.empty()) std::abort();
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR});
        loom::FileUtils::getInstance()->setWritablePath(writableDir + "/");
        loom::Settings::getInstance()->setFilePath(writableDir + "/settings.json");
    }
    ~TestEnvironment() {
        loom::Director::reset();
        gktest::removeTempDir(writableDir);
    }

    std::string writableDir;
};
