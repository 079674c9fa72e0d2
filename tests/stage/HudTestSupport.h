#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "core/GameConfig.h"
#include "core/TimerUtil.h"
#include "engine/events/EventListener.h"
#include "stage/BoardState.h"
#include "stage/GamePanelHooks.h"

namespace hudtest {

// A running scene as the board tests have it, plus the game clock (buttons guard against quick
// second clicks by it), a chosen screen shape, and helpers to raise events and tap nodes.
class HudFixture : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        TimerUtil::getInstance()->initTimer();
        GamePanelHooks::clear();
        GameConfig* config = GameConfig::getInstance();
        saved = {config->contentWidth, config->contentHeight, config->topInset,
                 config->bottomInset,  config->sideInset,     GameConfig::m_UseBottomBanner};
        setScreen(640, 1136, true);
        log.watch({"mode_change", "pause", "resume", "extra_paint", "out_of_paint", "unitem_recommend"});
        // Clear of the click guard that counts from the start of the game.
        loom::Director::getInstance()->mainLoop(1.005);
        log.clear();
    }
    void TearDown() override {
        GameManager::getInstance()->removeAllPopup();
        GamePanelHooks::clear();
        GameConfig* config = GameConfig::getInstance();
        config->setContentSize(saved.width, saved.height);
        config->topInset = saved.top;
        config->bottomInset = saved.bottom;
        config->sideInset = saved.side;
        GameConfig::m_UseBottomBanner = saved.banner;
        BoardFixture::TearDown();
    }

    static void setScreen(int width, int height, bool banner, int top = 0, int bottom = 0, int side = 0) {
        GameConfig* config = GameConfig::getInstance();
        config->setContentSize(width, height);
        config->topInset = top;
        config->bottomInset = bottom;
        config->sideInset = side;
        GameConfig::m_UseBottomBanner = banner;
    }

    static void send(const std::string& name) {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, nullptr);
    }
    static void send(const std::string& name, int value) {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &value);
    }

    // A tap on the centre of a node, then a quarter second so the next tap is no double click.
    static void tapNode(loom::Node* node) {
        const loom::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        input()->tap(at);
        loom::Director::getInstance()->mainLoop(0.25);
    }

    // What the stage scene does with the board on pause and resume.
    void lockBoardOnPause() {
        auto* dispatcher = loom::Director::getInstance()->getEventDispatcher();
        dispatcher->addCustomListener("pause", [this](loom::CustomEvent*) {
            if (board) board->setBoardState(BOARD_LOCKED);
        });
        dispatcher->addCustomListener("resume", [this](loom::CustomEvent*) {
            if (board) board->setBoardState(BOARD_PAINTING);
        });
    }

    // The newest popup shown through the game manager, or null.
    static loom::Node* newestPopup() {
        const std::vector<int> tags = GameManager::getInstance()->getPopupTags();
        loom::Scene* shown = loom::Director::getInstance()->getRunningScene();
        return tags.empty() || !shown ? nullptr : shown->getChildByTag(tags.back());
    }

    // Frames of a quarter second, for long waits.
    static void coarseSeconds(float duration) {
        for (int i = 0; i < static_cast<int>(duration * 4 + 0.5f); ++i)
            loom::Director::getInstance()->mainLoop(0.25);
    }

    struct SavedScreen {
        int width;
        int height;
        int top;
        int bottom;
        int side;
        bool banner;
    } saved{};
};

}  // namespace hudtest
