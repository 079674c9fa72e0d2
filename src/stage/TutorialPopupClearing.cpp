/*
 * Clears popups for a tutorial page and sends "resume" if a card that held play went with them.
 * Both public methods end in the same removal and differ only in whether an open pause or quit
 * card is required first.
 */
#include "stage/TutorialPopupClearing.h"

#include "core/GameManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"

void TutorialPopupClearing::removeAll() {
    // Asked before the removal, since afterwards the card can no longer be found.
    const bool pauseCardRemoved = pauseCardOpen();
    GameManager::getInstance()->removeAllPopup();
    if (pauseCardRemoved) resumeIfLocked();
}

void TutorialPopupClearing::removePauseCard() {
    if (pauseCardOpen()) removeAll();
}

bool TutorialPopupClearing::pauseCardOpen() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (int tag : GameManager::getInstance()->getPopupTags()) {
        loom::Node* popup = scene->getChildByTag(tag);
        auto* card = dynamic_cast<BasePopup*>(popup);
        const bool holdsPlay = dynamic_cast<StagePause*>(popup) || dynamic_cast<StageQuit*>(popup);
        // A card that is already closing does not count as open.
        if (holdsPlay && card && !card->isClosing()) return true;
    }
    return false;
}

void TutorialPopupClearing::resumeIfLocked() {
    BoardMain* board = BoardMain::m_Self;
    // Without a locked board in an unfinished step there is nothing to resume, so no event goes
    // out.
    if (!board || board->getBoardState() != BOARD_LOCKED || board->isStepCompleted()) return;
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("resume", nullptr);
}
