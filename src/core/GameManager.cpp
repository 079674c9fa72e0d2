#include "core/GameManager.h"

#include "core/TimerUtil.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "stage/StageInfo.h"

namespace {
constexpr int kTutorialTag = 5000;
}

loom::RefPtr<StageInfo> GameManager::stageInfo;

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

GameManager::GameManager() { TimerUtil::setPlayerStateLoader(this); }

loom::Scene* GameManager::getCurrentScene() const { return loom::Director::getInstance()->getRunningScene(); }

void GameManager::showTutorial(loom::Node* element) {
    loom::Scene* scene = getCurrentScene();
    if (!element || !scene) return;
    tutorialShown = true;
    scene->addChild(element, kTutorialTag, kTutorialTag);
}

void GameManager::removeTutorial() {
    loom::Scene* scene = getCurrentScene();
    if (tutorialShown && scene) scene->removeChildByTag(kTutorialTag);
    tutorialShown = false;
}

// The server loading flows come with the request queue.
void GameManager::onLoadUserInfo(int) {}
