#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/IapUtil.h"
#include "core/NetworkHandler.h"
#include "core/PaymentConfig.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "shop/ShopButton.h"
#include "support/TestEnvironment.h"

namespace shoptest {

inline constexpr double kFrame = 1.0 / 60;
// A dropping popup has landed after 0.5 s; a closing one is gone after 0.15 s.
inline constexpr int kOpenFrames = 31;
inline constexpr int kCloseFrames = 10;

inline void frames(int count) {
    for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
}

// The picture a sprite shows, as its pack path ("" when it shows none).
inline std::string picturePath(const loom::Node* node) {
    auto* sprite = dynamic_cast<const loom::Sprite*>(node);
    const loom::Texture* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture) return "";
    const std::string& key = texture->getKey();
    const std::size_t start = key.find("images/");
    return start == std::string::npos ? key : key.substr(start);
}

inline std::string placeText(const loom::Node* node) {
    return std::to_string(static_cast<int>(node->getPositionX())) + "," +
           std::to_string(static_cast<int>(node->getPositionY()));
}

inline std::string sizeText(const loom::Node* node) {
    const loom::Size2& size = node->getContentSize();
    return std::to_string(static_cast<int>(size.width * node->getScaleX() + 0.5f)) + "x" +
           std::to_string(static_cast<int>(size.height * node->getScaleY() + 0.5f));
}

// One element of a card or a popup as a line: what it is, what it shows, where it stands.
inline std::string describe(const loom::Node* node) {
    if (auto* button = dynamic_cast<const SpriteButton*>(node))
        return std::string(button->isEnabled() ? "button " : "off-button ") + picturePath(button->getSheet()) + " '" +
               ShopButton::captionOf(button) + "' at " + placeText(node);
    if (auto* box = dynamic_cast<const TextBox*>(node))
        return "text '" + box->getText() + "' at " + placeText(node);
    if (dynamic_cast<const loom::NineSliceSprite*>(node))
        return "panel " + picturePath(node) + " " + sizeText(node) + " at " + placeText(node);
    if (dynamic_cast<const loom::Sprite*>(node)) return "picture " + picturePath(node) + " at " + placeText(node);
    return std::string(node->typeName()) + " at " + placeText(node);
}

inline std::vector<std::string> describeChildren(const loom::Node* parent) {
    std::vector<std::string> lines;
    for (const loom::Node* child : parent->getChildren()) lines.push_back(describe(child));
    return lines;
}

inline std::vector<SpriteButton*> buttonsUnder(const loom::Node* parent) {
    std::vector<SpriteButton*> found;
    std::vector<const loom::Node*> pending{parent};
    while (!pending.empty()) {
        const loom::Node* next = pending.front();
        pending.erase(pending.begin());
        for (loom::Node* child : next->getChildren()) {
            if (auto* button = dynamic_cast<SpriteButton*>(child))
                found.push_back(button);
            else
                pending.push_back(child);
        }
    }
    return found;
}

inline loom::Vec2 worldCentre(const loom::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}
inline void tap(const loom::Node* node) {
    loom::Director::getInstance()->getTouchInput()->tap(worldCentre(node));
}

// The popups of a kind on the scene the game manager shows, oldest first, closing ones left out.
template <class Popup>
std::vector<Popup*> openPopups() {
    std::vector<Popup*> found;
    loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
    if (!scene) return found;
    for (loom::Node* child : scene->getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child))
            if (!popup->isClosing()) found.push_back(popup);
    return found;
}

// The shops without a Java VM: the pack's pictures and English texts, a portrait screen, a player
// with 100 gold, no pieces and 3 of 5 wands, the catalogue filled, the purchase service new, the
// request queue held (a purchase waits in it until the test answers), and the clock clear of the
// buttons' double-click guard.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<TestEnvironment>();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        NetworkHandler::getInstance()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 1;
        UserInfo::destroyInstance();
        IapUtil::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(640, 1136);
        user = UserInfo::getInstance();
        user->coin = 100;
        user->piece = 0;
        user->brushMax = 5;
        user->brush = 3;
        PaymentConfig::initPayment();
        TimerUtil::getInstance()->initTimer();
        manager = GameManager::getInstance();
        manager->changeScene(SCENE_STAGE);
        loom::Director::getInstance()->mainLoop(0.5);
    }
    void TearDown() override {
        NetworkHandler::getInstance()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 0;
        IapUtil::destroyInstance();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
        env.reset();
    }

    // Shows the popup through the game manager, as every opener does, and lets it land.
    template <class Popup>
    Popup* show(Popup* popup) {
        manager->showPopup(popup, false);
        frames(kOpenFrames);
        return popup;
    }

    // The purchase the shop handed to the purchase service, as the service holds it.
    static IapUtil* iap() { return IapUtil::getInstance(); }
    // The purchase service reports the running purchase granted.
    static void purchaseGranted() {
        IapUtil* service = iap();
        auto done = service->purchaseDone;
        service->purchaseInProgress = false;
        service->purchaseDone = nullptr;
        if (done) done();
    }
    void portrait() { config->setContentSize(640, 1136); }
    void landscape(int width = 1400) { config->setContentSize(width, 640); }

    std::unique_ptr<TestEnvironment> env;
    GameConfig* config = nullptr;
    GameManager* manager = nullptr;
    UserInfo* user = nullptr;
    int savedWidth = 0, savedHeight = 0;
};

}  // namespace shoptest
