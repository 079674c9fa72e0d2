#pragma once

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "stage/BaseTutorial.h"

namespace tutorialtest {

// One page of a test script, built the way the game's tutorial scripts build theirs.
struct Page {
    std::vector<loom::Rect> holes;
    ArrowType arrow = ARROW_NONE;
    std::vector<loom::Vec2> points;
    bool holesTouchable = true;
    TutorialType type = TUTORIAL_GAME;
    std::string textKey = "tutorial_txt_step0101";
    int boxStyle = 2;
    AlignType align = ALIGN_MIDDLE_CENTER;
    bool avatar = false;
    int offsetY = 0;
    bool tapIcon = false;
    // A qualifying touch moves on; a board page leaves this off and moves on by a game event.
    bool advancesOnTouch = true;
    // An invisible page builds no shade, so every touch passes.
    bool drawn = true;
    // Some pages build their message before their holes.
    bool messageFirst = false;
};

// Stands for a tutorial script: shows its pages one after the other, rebuilds the current one on
// "update_resize", and after the last closes as the scripts do ("tutorial_close", then the game
// manager takes it off the scene).
class ScriptedTutorial : public BaseTutorial {
public:
    static ScriptedTutorial* create(const std::vector<Page>& pages) {
        auto* tutorial = new (std::nothrow) ScriptedTutorial();
        return loom::finishCreate(tutorial, tutorial && tutorial->initWithPages(pages));
    }
    const char* typeName() const override { return "ScriptedTutorial"; }

    bool initWithPages(const std::vector<Page>& scriptPages) {
        if (!BaseTutorial::initWithParams(true)) return false;
        pages = scriptPages;
        listenForEvent("update_resize", [this](loom::CustomEvent*) { onTutorialUpdate(); });
        onTutorialUpdate();
        return true;
    }

    void onTutorialUpdate() override {
        BaseTutorial::onTutorialUpdate();
        ++builds;
        if (current >= pages.size()) return;
        const Page& page = pages[current];
        if (!page.drawn) return;
        if (page.messageFirst) addMessage(page);
        addBackGround(page.holes, page.arrow, page.points, page.holesTouchable);
        if (!page.messageFirst) addMessage(page);
        if (page.advancesOnTouch)
            callback = [this] { onCallbackHandler(); };
        else
            callback = nullptr;
    }

    void addMessage(const Page& page) {
        addMessageBox(page.type, page.textKey, page.boxStyle, page.align, page.avatar, page.offsetY,
                      page.tapIcon);
    }

    // Advances; a board page's game event calls it too.
    void onCallbackHandler() {
        ++advances;
        if (current + 1 >= pages.size()) {
            GameConfig::m_IsTutorial = false;
            loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tutorial_close");
            GameManager::getInstance()->removeTutorial();
            return;
        }
        ++current;
        onTutorialUpdate();
    }

    std::vector<Page> pages;
    std::size_t current = 0;
    int advances = 0;
    int builds = 0;
};

// Records the touches that reach the game under the overlay.
class GameBelow {
public:
    explicit GameBelow(loom::Node* parent) {
        node = loom::Node::create();
        parent->addChild(node.get(), 0);
        listener = loom::TouchOneListener::create();
        listener->onTouchBegan = [this](loom::Touch* touch, loom::Event*) {
            began.push_back(touch->getLocation());
            return true;
        };
        loom::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener.get(),
                                                                                               node.get());
    }
    loom::RefPtr<loom::Node> node;
    loom::RefPtr<loom::TouchOneListener> listener;
    std::vector<loom::Vec2> began;
};

}  // namespace tutorialtest
