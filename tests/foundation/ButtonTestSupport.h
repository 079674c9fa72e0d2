#pragma once

#include <gtest/gtest.h>

#include "core/TimerUtil.h"
#include "engine/Engine.h"
#include "support/TestEnvironment.h"

// A running scene, the game clock ticking with the frames, and helpers to touch and wait.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene);
        TimerUtil::getInstance()->initTimer();
        // Clear of the click guard that counts from the start of the game, and off the
        // hundredths so that later waits never land on one.
        wait(1.005);
    }

    // A centred picture of that size, as sprites are.
    static loom::Node* picture(float width, float height) {
        loom::Node* node = loom::Node::create();
        node->setContentSize(loom::Size2(width, height));
        node->setAnchorPoint(loom::Vec2(0.5f, 0.5f));
        return node;
    }

    // One frame as long as the wait.
    void wait(double seconds) { loom::Director::getInstance()->mainLoop(seconds); }

    loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    void press(const loom::Vec2& at) { input()->began(1, at); }
    void release(const loom::Vec2& at) { input()->ended(1, at); }
    void tap(const loom::Vec2& at) {
        press(at);
        release(at);
    }
    // Puts a node that outlived its owner back on screen by itself and taps it there.
    void tapAlone(loom::Node* node, const loom::Vec2& at) {
        loom::RefPtr<loom::Node> keep(node);
        node->removeFromParent();
        node->setPosition(at);
        scene->addChild(node);
        tap(at);
    }

    TestEnvironment env;
    loom::Scene* scene = nullptr;
};
