/*
 * Walks the player through a queue of tutorial pages laid over the running scene. Setup filters
 * the ids, takes the first as the current page and draws it. Each draw installs a callback that
 * takes the next id and draws again, and the overlay closes once the queue is empty. A resize
 * event redraws the current page and leaves the queue alone.
 */
#include "stage/GameTutorial.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "stage/GameTutorialScript.h"
#include "stage/TutorialType.h"

GameTutorial* GameTutorial::create(const std::vector<int>& ids) {
    auto* tutorial = new (std::nothrow) GameTutorial();
    return loom::finishCreate(tutorial, tutorial && tutorial->initWithParams(ids));
}

GameTutorial* GameTutorial::open(const std::vector<int>& ids) {
    GameTutorial* tutorial = create(ids);
    if (!tutorial || !loom::Director::getInstance()->getRunningScene()) return nullptr;
    GameManager::getInstance()->showTutorial(tutorial);
    return tutorial;
}

bool GameTutorial::initWithParams(const std::vector<int>& ids) {
    if (!BaseTutorial::initWithParams(true)) return false;
    // An id without a page would show nothing and never move on: it is left out.
    for (int id : ids)
        if (GameTutorialScript::hasPage(id)) pages.push_back(id);
    // With ids {9, 2, 4}, 9 is dropped, page becomes 2 and pages keeps {4}. If nothing is left,
    // creation fails.
    if (pages.empty()) return false;
    page = pages.front();
    pages.erase(pages.begin());
    listenForEvent("update_resize", [this](loom::CustomEvent*) { onTutorialUpdate(); });
    onTutorialUpdate();
    return true;
}

void GameTutorial::onTutorialUpdate() {
    // A resize event can still arrive after closing; it must not draw the page again.
    if (closed) return;
    BaseTutorial::onTutorialUpdate();
    const GameTutorialScript::Page built = GameTutorialScript::pageFor(page, TutorialScreen::current());
    const auto addMessage = [this, &built] {
        addMessageBox(TUTORIAL_GAME, built.textKey, built.boxStyle, built.align, built.avatar, built.offsetY,
                      built.tapIcon);
    };
    if (built.messageFirst) addMessage();
    addBackGround(built.holes, built.arrow, built.points, built.holesTouchable);
    if (!built.messageFirst) addMessage();
    callback = [this] { onCallbackHandler(); };
}

void GameTutorial::onCallbackHandler() {
    if (closed) return;
    // The page may take the overlay off the scene.
    loom::RefPtr<GameTutorial> keepAlive(this);
    if (pages.empty()) {
        close();
        return;
    }
    page = pages.front();
    pages.erase(pages.begin());
    onTutorialUpdate();
}

void GameTutorial::close() {
    // Set before the event goes out, so a listener that leads back into a redraw or the callback
    // finds the overlay already closed.
    closed = true;
    callback = nullptr;
    active = false;
    GameConfig::m_IsTutorial = false;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tutorial_close", nullptr);
    if (!getParent()) return;
    GameManager::getInstance()->removeTutorial();
    // removeTutorial may already have detached the overlay, hence the second look at the parent.
    if (getParent()) removeFromParent();
}
