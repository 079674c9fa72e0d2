#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/platform/OffscreenGlContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/services/ImageEncoder.h"
#include "support/TestEnvironment.h"

namespace gltest {

// One off-screen context for the whole test process: EGL starts once. It is never destroyed: the
// driver's threads stay parked until the process ends, so the leak checker that runs at exit
// never meets them half torn down.
inline loom::OffscreenGlContext* sharedContext() {
    static loom::OffscreenGlContext* context = [] {
        std::string error;
        auto made = loom::OffscreenGlContext::create(64, 64, &error);
        if (!made) ADD_FAILURE() << "no OpenGL ES context: " << error;
        return made.release();
    }();
    return context;
}

// A picture read back from the renderer, addressed in points from the bottom-left as nodes are
// placed (the screen's design size equals its pixel size in these tests).
struct Picture {
    loom::DecodedImage image;

    loom::Rgba8 at(int x, int yUp) const { return fromTop(x, image.height - 1 - yUp); }
    // As an image is stored: rows counted from the top (a render texture read back).
    loom::Rgba8 fromTop(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return loom::Rgba8(0, 0, 0, 0);
        std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
        return loom::Rgba8(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]);
    }
    // Saved next to the test when GK_KEEP_PICTURES names a folder, to look at a failure.
    void keep(const std::string& name) const {
        if (const char* dir = std::getenv("GK_KEEP_PICTURES"))
            loom::ImageEncoder::writePng(std::string(dir) + "/" + name + ".png", image);
    }
};

inline std::string describe(const loom::Rgba8& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Each channel within the tolerance.
inline ::testing::AssertionResult sameColour(const loom::Rgba8& actual, const loom::Rgba8& expected,
                                             int tolerance = 8) {
    bool same = std::abs(actual.r - expected.r) <= tolerance &&
                std::abs(actual.g - expected.g) <= tolerance &&
                std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " instead of " << describe(expected);
}

// A screen of `width` x `height` pixels showing exactly as many design points, the GLES renderer
// on the director, and a running scene to put nodes on.
class GlRenderTest : public ::testing::Test {
protected:
    // A fixture for bigger screens sets these in its constructor.
    int width = 200;
    int height = 150;

    void SetUp() override {
        loom::OffscreenGlContext* context = sharedContext();
        ASSERT_NE(context, nullptr);
        std::string error;
        renderer = loom::GlesRenderer::create(*context, &error);
        ASSERT_NE(renderer, nullptr) << error;
        loom::Director* director = loom::Director::getInstance();
        loom::GLView* view = loom::GLView::create("render test", loom::Size2(float(width), float(height)));
        view->setDesignResolutionSize(float(width), float(height), loom::ResolutionPolicy::ExactFit);
        director->setGLView(view);
        director->setRenderer(renderer.get());
        scene = loom::Scene::create();
        director->runWithScene(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        // Textures and glyphs go before the renderer.
        loom::Director::reset();
        renderer.reset();
    }

    // One frame drawn and read back.
    Picture frame() {
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        Picture picture;
        EXPECT_TRUE(renderer->readScreen(picture.image));
        return picture;
    }

    // A texture of solid quadrants (top-left, top-right, bottom-left, bottom-right) under `key`.
    static loom::Texture* quadrants(const std::string& key, int width, int height, loom::Rgba8 tl,
                                    loom::Rgba8 tr, loom::Rgba8 bl, loom::Rgba8 br) {
        loom::DecodedImage image;
        image.width = width;
        image.height = height;
        image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool top = y < height / 2, left = x < width / 2;
                loom::Rgba8 c = top ? (left ? tl : tr) : (left ? bl : br);
                std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                image.rgba[i] = c.r;
                image.rgba[i + 1] = c.g;
                image.rgba[i + 2] = c.b;
                image.rgba[i + 3] = c.a;
            }
        return loom::TextureCache::getInstance()->addImage(image, key);
    }
    static loom::Texture* solid(const std::string& key, int width, int height, loom::Rgba8 c) {
        return quadrants(key, width, height, c, c, c, c);
    }

    TestEnvironment env;
    std::unique_ptr<loom::GlesRenderer> renderer;
    loom::RefPtr<loom::Scene> scene;
};

const loom::Rgba8 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255), kYellow(255, 255, 0, 255), kClear(0, 0, 0, 0);

}  // namespace gltest
