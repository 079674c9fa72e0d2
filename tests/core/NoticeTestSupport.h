#pragma once

#include <string>

#include "PopupTestSupport.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"

// Popups with their real art and English texts from the asset pack, the game clock running so
// that buttons take clicks, and helpers to tap what is on screen.
class NoticeTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        UserInfo::destroyInstance();
        TimerUtil::getInstance()->initTimer();
    }
    void TearDown() override {
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        PopupTest::TearDown();
    }

    // The node's origin on the screen, where its centred picture sits.
    static loom::Vec2 onScreen(const loom::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                 : node->getPosition();
    }
    static void tapAt(const loom::Vec2& point) { loom::Director::getInstance()->getTouchInput()->tap(point); }
    static void tapOn(const loom::Node* node) { tapAt(onScreen(node)); }

    static std::string textOf(const TextBox* box) { return box ? box->getText() : "<none>"; }
    static std::string english(const std::string& key) { return LanguageManager::getInstace()->getText(key); }
    // The texture's path within the pack ("" without a sprite).
    static std::string pictureOf(const loom::Node* node) {
        auto* sprite = dynamic_cast<const loom::Sprite*>(node);
        if (!sprite) return "";
        const std::string path = sprite->getTexturePath();
        const std::string root = std::string(GK_ASSETS_DIR) + "/";
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
};
