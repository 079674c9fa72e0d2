#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoginUtil.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "support/TestEnvironment.h"

// The splash and sign-in scenes on a fresh engine with the asset pack's pictures and English
// texts, a portrait 640 x 1137 screen, and the game's own scene builders.
class LaunchScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        UserInfo::destroyInstance();
        LoginUtil::destroyInstance();
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        GameConfig::getInstance()->setContentSize(640, 1137);
        GameApplication::registerScenes();
        manager = GameManager::getInstance();
    }
    void TearDown() override {
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN, SCENE_EPISODE})
            SceneFactory::registerBuilder(type, nullptr);
        UserInfo::destroyInstance();
        LoginUtil::destroyInstance();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Opens the scene of the type and lets it come on screen.
    void openScene(SceneType type) {
        manager->changeScene(type);
        runFrames(1);
    }
    loom::Node* mainLayer() const {
        loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(SceneFactory::kMainLayerTag) : nullptr;
    }
    // The path of a picture, or of a button's picture.
    static std::string pictureOf(loom::Node* node) {
        if (auto* button = dynamic_cast<SpriteButton*>(node)) node = button->getSheet();
        auto* sprite = dynamic_cast<loom::Sprite*>(node);
        return sprite ? sprite->getTexturePath() : "";
    }
    static std::string captionOf(SpriteButton* button) {
        TextBox* caption = button ? button->getSheetHolder()->getChildByTag<TextBox>(0) : nullptr;
        return caption ? caption->getText() : "";
    }
    // The size a node shows on screen.
    static loom::Size2 shownSize(const loom::Node* node) {
        return {node->getContentSize().width * node->getScaleX(),
                node->getContentSize().height * node->getScaleY()};
    }

    TestEnvironment env_;
    GameManager* manager = nullptr;
};
