#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/PaymentConfig.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "shop/OfferArt.h"
#include "shop/OfferHooks.h"
#include "support/NodeLookup.h"
#include "support/TestEnvironment.h"

namespace offertest {

using ::picturePath;

// A stand-in for the gold shop and the ask-friends popup the offers open above themselves.
class StandInPopup : public BasePopup {
public:
    static StandInPopup* create(const std::string& kind) {
        auto* popup = new (std::nothrow) StandInPopup();
        if (popup) popup->kind = kind;
        return loom::finishCreate(popup, popup && popup->BasePopup::init(0, false, TWEEN_NONE, 0.4f, false));
    }
    const char* typeName() const override { return "StandInPopup"; }
    std::string kind;
};

// Every node of the subtree, depth first.
inline void collect(loom::Node* node, std::vector<loom::Node*>& out) {
    if (!node) return;
    out.push_back(node);
    for (loom::Node* child : node->getChildren()) collect(child, out);
}

template <typename T>
std::vector<T*> nodesOf(loom::Node* root) {
    std::vector<loom::Node*> all;
    collect(root, all);
    std::vector<T*> found;
    for (loom::Node* node : all)
        if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
    return found;
}

// The direct child pictures of a node that show the path.
inline std::vector<loom::Sprite*> picturesOf(loom::Node* parent, const std::string& path) {
    std::vector<loom::Sprite*> found;
    if (!parent) return found;
    for (loom::Node* child : parent->getChildren())
        if (picturePath(child) == path) found.push_back(static_cast<loom::Sprite*>(child));
    return found;
}

// The text box among the direct children that shows the text.
inline TextBox* textOf(loom::Node* parent, const std::string& text) {
    if (!parent) return nullptr;
    for (loom::Node* child : parent->getChildren())
        if (auto* box = dynamic_cast<TextBox*>(child))
            if (box->getText() == text) return box;
    return nullptr;
}

// The caption a button shows ("" without one).
inline std::string captionOf(SpriteButton* button) {
    if (!button || !button->getSheetHolder()) return "";
    for (loom::Node* child : button->getSheetHolder()->getChildren())
        if (auto* box = dynamic_cast<TextBox*>(child)) return box->getText();
    return "";
}

// The direct child buttons of a node on the picture, in building order.
inline std::vector<SpriteButton*> buttonsOn(loom::Node* parent, const std::string& picture) {
    std::vector<SpriteButton*> found;
    if (!parent) return found;
    for (loom::Node* child : parent->getChildren())
        if (auto* button = dynamic_cast<SpriteButton*>(child))
            if (picturePath(button->getSheet()) == picture) found.push_back(button);
    return found;
}

inline loom::Vec2 position(const loom::Node* node) {
    return node ? node->getPosition() : loom::Vec2(-9999, -9999);
}

// The pack's pictures and English texts, a landscape screen, a fresh player with 100 gold, the
// catalogue filled, the queue held so that a test reads what was sent, and the offers' hooks
// answered by stand-ins.
class OfferTest : public ::testing::Test {
protected:
    static constexpr int kLandscapeWidth = 1100;
    static constexpr int kLandscapeHeight = 640;

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        PaymentConfig::initPayment();
        TimerUtil::getInstance()->initTimer();
        NetworkHandler* network = NetworkHandler::getInstance();
        network->initNetwork();
        network->state = NET_READY;
        loom::Director::getInstance()->getScheduler()->pauseTarget(network);
        // A plain scene under the offers, as any screen that opens them.
        GameManager::getInstance()->changeScene(loom::Scene::create(), SCENE_SPLASH);
        frames(1);
        // Clear of the buttons' click guard, which counts from the start of the clock.
        seconds(0.3);
        OfferHooks::goldShop = [this] { return standIn("gold_shop"); };
        OfferHooks::askFriends = [this] { return standIn("ask_friends"); };
    }

    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        OfferHooks::clear();
        NetworkHandler::getInstance()->initNetwork();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
        standIns.clear();
    }

    StandInPopup* standIn(const std::string& kind) {
        StandInPopup* popup = StandInPopup::create(kind);
        standIns.emplace_back(popup);
        return popup;
    }
    int standInsShown(const std::string& kind) const {
        int count = 0;
        for (const auto& popup : standIns)
            if (popup->kind == kind && popup->getParent()) ++count;
        return count;
    }

    // Shows the popup as its opener does and lets the opening run out.
    template <typename T>
    T* show(T* popup) {
        if (!popup) return nullptr;
        shownPopup = popup;
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        GameManager::getInstance()->showPopup(popup, false);
        seconds(0.6);
        return popup;
    }

    // The purchase requests waiting in the queue.
    static std::vector<loom::RefPtr<NetworkRequest>> buys() {
        std::vector<loom::RefPtr<NetworkRequest>> found;
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == "payment/postBuyProduct") found.push_back(request);
        return found;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    static void seconds(double time) { frames(static_cast<int>(time * 60 + 0.5)); }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    // A finger's tap on the node's centre, then past the buttons' click guard.
    static void tapOn(loom::Node* node) {
        ASSERT_NE(node, nullptr);
        input()->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        seconds(0.25);
    }

    TestEnvironment environment;
    GameConfig* config = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
    loom::RefPtr<BasePopup> shownPopup;
    std::vector<Result> results;
    std::vector<loom::RefPtr<StandInPopup>> standIns;
};

}  // namespace offertest
