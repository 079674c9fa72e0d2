#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "bridge/JniHelper.h"
#include "bridge/StandInActivity.h"
#include "core/AdsUtil.h"
#include "core/DatabaseUtil.h"
#include "core/FacebookUtil.h"
#include "core/GameApplication.h"
#include "core/GameCenterUtil.h"
#include "core/GameManager.h"
#include "core/IapUtil.h"
#include "core/LoginScene.h"
#include "core/LoginUtil.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/services/WallClock.h"
#include "foundation/AppActivityBridge.h"
#include "support/FreshGame.h"
#include "support/TestEnvironment.h"

// The whole game as the phone starts it: the library's load hook with the Java environment, the
// stand-in activity's device language, launching, then frames of 1/60 s, each starting with the
// activity's queued callbacks as the host's frame loop does. Every test is a fresh install.
class LaunchScenario : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        gk::StandInActivity::reset();
        forgetGame();
    }
    void TearDown() override {
        forgetGame();
        gk::StandInActivity::reset();
        loom::WallClock::useSystemTime();
        delete loom::Application::getInstance();
    }
    static void forgetGame() {
        gktest::forgetServices();
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN}) SceneFactory::registerBuilder(type, nullptr);
    }

    // False when the game did not start.
    bool startGame() {
        createApplication(gk::JniHelper::getEnv());
        application = loom::Application::getInstance();
        if (!application) return false;
        application->initContextAttributes();
        const std::string language = getLocalLanguage();
        if (!language.empty()) loom::Application::setDeviceLanguageCode(language);
        return application->didFinishLaunching();
    }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            gk::StandInActivity::pump();
            loom::Director::getInstance()->mainLoop(1.0 / 60);
        }
    }
    // Frames until `done`, at most `cap`; short sleeps let a server thread answer.
    static bool runUntil(const std::function<bool()>& done, int cap = 2000) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    static SceneType sceneType() { return GameManager::getInstance()->getCurrentSceneType(); }
    static loom::Node* mainLayer() {
        loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(SceneFactory::kMainLayerTag) : nullptr;
    }
    static LoginScene* loginScene() { return dynamic_cast<LoginScene*>(mainLayer()); }
    // Down and up on the node's centre, as a finger does; the game ignores clicks in the first
    // fifth of a second, so a player who just arrived looks a moment first.
    static void tap(loom::Node* node) {
        runFrames(15);
        const loom::Vec2 point = node->getParent()->convertToWorldSpace(node->getPosition());
        loom::Director::getInstance()->getTouchInput()->tap(point);
    }
    static int callsOf(const std::string& method) {
        int count = 0;
        for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
            if (record.method == method) ++count;
        return count;
    }

    TestEnvironment env_;
    loom::Application* application = nullptr;
};
