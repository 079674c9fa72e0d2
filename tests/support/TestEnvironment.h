#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"

// Fresh engine state for one test: the fixtures as the only asset root, and a writable directory
// (with its own settings file) that nothing else sees.
class TestEnvironment {
public:
    TestEnvironment() {
        loom::Director::reset();
        char pattern[] = "/tmp/gk_foundation_XXXXXX";
        const char* made = mkdtemp(pattern);
        writableDir = made ? made : "/tmp";
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR});
        loom::FileUtils::getInstance()->setWritablePath(writableDir + "/");
        loom::Settings::getInstance()->setFilePath(writableDir + "/settings.json");
    }
    ~TestEnvironment() {
        loom::Director::reset();
        std::error_code ignored;
        std::filesystem::remove_all(writableDir, ignored);
    }

    std::string writableDir;
};
