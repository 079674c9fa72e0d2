#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "support/PicturePath.h"
#include "support/TestEnvironment.h"

namespace overlaytest {

// What the overlay cards raise, in order, with what the card looked like when each event came.
struct Heard {
    std::string event;
    bool closingWhenHeard;
};

inline std::string sizeText(const loom::Node* node) {
    const loom::Size2& size = node->getContentSize();
    const int width = static_cast<int>(size.width * node->getScaleX() + 0.5f);
    const int height = static_cast<int>(size.height * node->getScaleY() + 0.5f);
    return std::to_string(width) + "x" + std::to_string(height);
}

inline std::string placeText(const loom::Node* node) {
    return "at " + std::to_string(static_cast<int>(node->getPositionX())) + "," +
           std::to_string(static_cast<int>(node->getPositionY()));
}

// One element of a card's art as a line: what it is, what it shows, its shown size, its place.
inline std::string describe(const loom::Node* node) {
    if (auto* button = dynamic_cast<const SpriteButton*>(node)) {
        const loom::Node* face = button->getSheet();
        auto* box = dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0));
        return "button " + picturePath(dynamic_cast<const loom::Sprite*>(face)) + " " + sizeText(face) +
               " '" + (box ? box->getText() : "") + "' " + placeText(node);
    }
    if (auto* box = dynamic_cast<const TextBox*>(node))
        return "text '" + box->getText() + "' " + std::to_string(box->getBoxWidth()) + "x" +
               std::to_string(box->getBoxHeight()) + " " + placeText(node);
    if (auto* panel = dynamic_cast<const loom::NineSliceSprite*>(node))
        return "panel " + picturePath(panel) + " " + sizeText(node) + " " + placeText(node);
    if (auto* picture = dynamic_cast<const loom::Sprite*>(node))
        return "picture " + picturePath(picture) + " " + sizeText(node) + " " + placeText(node);
    return std::string(node->typeName()) + " " + placeText(node);
}

inline std::vector<std::string> describeArt(const BasePopup* card) {
    std::vector<std::string> lines;
    for (const loom::Node* child : card->getContent()->getChildren()) lines.push_back(describe(child));
    return lines;
}

// The game manager on a logic-stage scene, the pack's pictures and English texts, the clock
// ticking with the frames, and the card events written down as they come.
class OverlayTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    // The drop ends after 0.5 s, the closing after 0.15 s.
    static constexpr int kOpenFrames = 31;
    static constexpr int kCloseFrames = 10;

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(640, 1100);
        manager = GameManager::getInstance();
        TimerUtil::getInstance()->initTimer();
        manager->changeScene(SCENE_STAGE);
        // Clear of the click guard that counts from the start of the clock.
        loom::Director::getInstance()->mainLoop(0.5);
        for (const char* name : {"resume", "quit", "retry", "close_popup"})
            listeners.push_back(dispatcher()->addCustomListener(name, [this, name](loom::CustomEvent*) {
                heard.push_back({name, watchedClosing()});
            }));
    }
    void TearDown() override {
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }
    static loom::EventDispatcher* dispatcher() { return loom::Director::getInstance()->getEventDispatcher(); }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    static void pressBack() { input()->keyReleased(loom::KeyCode::Back); }
    static void queueRequest() {
        // In flight and never answered: it stays in the queue for the whole test.
        NetworkRequest* waiting = NetworkRequest::create("getUserInfo", nullptr, true);
        waiting->status = REQUEST_SENT;
        NetworkHandler::getInstance()->queue.emplace_back(waiting);
    }

    // Shows the card on top through the game manager, lets it drop in, and watches it.
    template <class Card>
    Card* showOpened(Card* card) {
        manager->showPopup(card, true);
        watched = card;
        frames(kOpenFrames);
        return card;
    }

    // The buttons of the card's art, in the order they were added.
    static std::vector<SpriteButton*> buttons(const BasePopup* card) {
        std::vector<SpriteButton*> found;
        for (loom::Node* child : card->getContent()->getChildren())
            if (auto* button = dynamic_cast<SpriteButton*>(child)) found.push_back(button);
        return found;
    }
    static loom::Vec2 worldCentre(const loom::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static void tap(const loom::Node* node) { input()->tap(worldCentre(node)); }
    // The caption of a button: the text box on its picture.
    static std::string caption(const SpriteButton* button) {
        auto* box = dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0));
        return box ? box->getText() : "<none>";
    }
    // The card's button with this caption; null when there is none.
    static SpriteButton* button(const BasePopup* card, const std::string& text) {
        for (SpriteButton* candidate : buttons(card))
            if (caption(candidate) == text) return candidate;
        return nullptr;
    }

    // Each step taps the card's button with that caption; "back" presses the back key, "wait" lets
    // three frames pass.
    void play(const BasePopup* card, const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step == "back") {
                pressBack();
            } else if (step == "wait") {
                frames(3);
            } else if (SpriteButton* target = button(card, step)) {
                tap(target);
            } else {
                ADD_FAILURE() << "no button " << step;
            }
        }
    }

    std::vector<std::string> heardEvents() const {
        std::vector<std::string> names;
        for (const Heard& one : heard) names.push_back(one.event);
        return names;
    }
    int count(const std::string& event) const {
        int times = 0;
        for (const Heard& one : heard) times += one.event == event;
        return times;
    }
    bool watchedClosing() const { return watched && watched->isClosing(); }
    bool onScene(const loom::Node* node) const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene && node->getParent() == scene;
    }

    TestEnvironment env;
    GameManager* manager = nullptr;
    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
    std::vector<Heard> heard;
    std::vector<loom::RefPtr<loom::CustomListener>> listeners;
    loom::RefPtr<BasePopup> watched;
};

}  // namespace overlaytest
