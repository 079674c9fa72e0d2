#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"

// Every engine test starts from a clean director and leaves one behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { loom::Director::reset(); }
    void TearDown() override { loom::Director::reset(); }

    static loom::Director* director() { return loom::Director::getInstance(); }
    static loom::TouchInput* input() { return director()->getTouchInput(); }

    // A running scene to put nodes on.
    loom::Scene* runScene() {
        loom::Scene* scene = loom::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    static void frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }
};

// Counts live instances, so tests can see that nothing leaks.
class CountedNode : public loom::Node {
public:
    static int alive;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static CountedNode* create() { return loom::createAutoreleased<CountedNode>(); }
};
