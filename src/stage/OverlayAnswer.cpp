#include "stage/OverlayAnswer.h"

#include <utility>

#include "core/BasePopup.h"
#include "core/GameManager.h"
#include "engine/Engine.h"

namespace {

const loom::Node* rootOf(const loom::Node* node) {
    while (node && node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

bool OverlayAnswer::onShownScene(const loom::Node* node) {
    if (!node || !node->getParent()) return false;
    const loom::Node* shown = GameManager::getInstance()->getCurrentScene();
    if (!shown) shown = loom::Director::getInstance()->getRunningScene();
    return shown && rootOf(node) == shown;
}

bool OverlayAnswer::mayAnswer(const BasePopup* popup, bool answered) {
    return popup && !answered && !popup->isClosing() && onShownScene(popup);
}

void OverlayAnswer::raise(BasePopup* popup, bool& answered, const char* event) {
    if (!mayAnswer(popup, answered)) return;
    answered = true;
    // A listener may remove the dialog; it must live until this answer is over.
    loom::RefPtr<BasePopup> keep(popup);
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    if (popup->getParent()) popup->onClose();
}

void OverlayAnswer::bindCallbackToScene(BasePopup* popup) {
    if (!popup || !popup->closeCallback) return;
    auto opener = std::move(popup->closeCallback);
    // The callback is only ever called by the dialog itself, so it is alive whenever this runs.
    popup->closeCallback = [popup, opener](Result result) {
        if (onShownScene(popup)) opener(result);
    };
}
