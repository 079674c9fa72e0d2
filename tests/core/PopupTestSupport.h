/*
 * Shared support for popup tests: a popup that records what happens to it and a fixture that
 * drives the engine frame by frame. Popups made by the fixture and its close_popup listener write
 * to one log, so a test can compare the order of events across them. The fixture also resets the
 * network queue and content size, which are global and would leak into the next test.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/SceneFactory.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "support/TestEnvironment.h"

// A popup for tests: its opening hook does not call the base, and it reports what happens to it.
class ProbePopup : public BasePopup {
public:
    struct Setup {
        TweenType tween = TWEEN_NONE;
        int offset = 0;
        bool fit = false;
        bool closeOnTouch = false;
        loom::Size2 size;  // the window size when left empty
    };

    // The log is attached before init so that nothing noted during init is lost, and a custom size
    // is applied afterwards so that init cannot overwrite it. The log is borrowed and must outlive
    // the popup.
    static ProbePopup* create(const Setup& setup, std::vector<std::string>* log = nullptr) {
        auto* popup = new ProbePopup();
        popup->log = log;
        const bool ok = popup->init(setup.offset, setup.fit, setup.tween, 0.4f, setup.closeOnTouch);
        if (ok && setup.size.width > 0) popup->setContentSize(setup.size);
        return loom::finishCreate(popup, ok);
    }
    static ProbePopup* create(TweenType tween = TWEEN_NONE, std::vector<std::string>* log = nullptr) {
        Setup setup;
        setup.tween = tween;
        return create(setup, log);
    }

    // Keeps the value popupReady had when the hook ran, since it may change later.
    void onInit() override {
        ++inits;
        readyAtInit = popupReady;
        note("init");
    }
    void note(const std::string& what) {
        if (log) log->push_back(what);
    }
    // Opens up an inherited flag that tests could not set from outside.
    void forbidBackKey() { backClosable = false; }

    int inits = 0;
    bool readyAtInit = false;
    std::vector<std::string>* log = nullptr;
};

// Fresh engine and game manager state, a bare scene per type, frames of 1/60 s.
class PopupTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        NetworkHandler::getInstance()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 0;
        manager = GameManager::getInstance();
        config = GameConfig::getInstance();
        // Saved before the override below so that TearDown can put the shared config back.
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(640, 1100);
        closeListener = loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "close_popup", [this](loom::CustomEvent* event) {
                const int* tag = static_cast<const int*>(event->getUserData());
                // -1 marks an event that arrived without a tag.
                closedTags.push_back(tag ? *tag : -1);
                log.push_back("close_popup");
            });
    }
    void TearDown() override {
        NetworkHandler::getInstance()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 0;
        config->setContentSize(savedWidth, savedHeight);
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }
    static loom::EventDispatcher* dispatcher() { return loom::Director::getInstance()->getEventDispatcher(); }
    static loom::Scene* runningScene() { return loom::Director::getInstance()->getRunningScene(); }

    // Switches to a scene of the type and lets it take the screen.
    void openScene(SceneType type) {
        // The switch needs a frame to take effect, so the scene is running once this returns.
        manager->changeScene(type);
        frames(1);
    }
    ProbePopup* show(TweenType tween, bool top = true) {
        ProbePopup* popup = ProbePopup::create(tween, &log);
        manager->showPopup(popup, top);
        return popup;
    }
    // A request waiting in the queue: the poll is held, so the queue does not answer it meanwhile.
    static void queueRequest() {
        // Set before the request is sent; TearDown puts it back to 0.
        NetworkHandler::m_ReconnectStatus = 1;
        NetworkHandler::getInstance()->sendRequest(NetworkRequest::create("getUserInfo", nullptr, true));
    }
    static void pressBack() {
        // The back key acts on release, so no press is sent.
        loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Back);
    }

    TestEnvironment env;
    GameManager* manager = nullptr;
    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
    std::vector<std::string> log;
    std::vector<int> closedTags;
    // Declared last and therefore released first, before the log and tag list its callback writes
    // to.
    loom::RefPtr<loom::CustomListener> closeListener;
};
