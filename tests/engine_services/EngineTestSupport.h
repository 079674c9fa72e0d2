#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "support/TempDir.h"

namespace gktest {

// A fresh director, an empty temporary directory that is both the writable directory and the
// first asset search path, and every cache and recorder emptied before and after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Director::reset();
        dir_ = makeTempDir("gk-engine-services");
        ASSERT_FALSE(dir_.empty());
        auto* files = loom::FileUtils::getInstance();
        savedSearchPaths_ = files->getSearchPaths();
        files->setSearchPaths({dir_});
        files->setWritablePath(dir_);
        loom::Settings::getInstance()->setFilePath(dir_ + "/settings.json");
        clearServices();
    }

    void TearDown() override {
        clearServices();
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void clearServices() {
        loom::HttpClient::getInstance()->cancelAll();
        loom::TextureCache::getInstance()->removeAllTextures();
        loom::SpriteFrameCache::getInstance()->removeSpriteFrames();
        loom::FontMetrics::getInstance()->purge();
        loom::AudioEngine::getInstance()->reset();
        loom::WallClock::useSystemTime();
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void writeFile(const std::string& name, const std::string& contents) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << contents;
    }

    // A running scene to put nodes into.
    loom::Scene* runScene() {
        loom::Scene* scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    static void frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(dt);
    }

    std::string dir_;
    std::vector<std::string> savedSearchPaths_;
};

// Pictures written with stb_image_write; pixel (x, y) is (x, y, 128, 255) so positions can be
// read back from the decoded texture.
std::vector<uint8_t> gradientPixels(int width, int height, int channels);
bool writePng(const std::string& file, int width, int height);
bool writeJpeg(const std::string& file, int width, int height);

}  // namespace gktest
