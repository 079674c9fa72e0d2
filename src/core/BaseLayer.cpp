/*
 * Switches on key input for a scene's main layer and passes the back key on when it is released;
 * the placing helpers only forward to CommonUtil.
 */
#include "core/BaseLayer.h"

#include "core/GameManager.h"
#include "foundation/CommonUtil.h"

BaseLayer* BaseLayer::create() {
    return loom::createAutoreleased<BaseLayer>();
}

bool BaseLayer::init() {
    if (!loom::Layer::init()) return false;
    // onKeyReleased relies on this; without key input the back key would go unheard.
    setKeyboardEnabled(true);
    return true;
}

void BaseLayer::onKeyReleased(loom::KeyCode code, loom::Event* event) {
    loom::Layer::onKeyReleased(code, event);
    if (code == loom::KeyCode::Back) GameManager::getInstance()->backButtonHandler();
}

void BaseLayer::positionByTag(int tag, float x, float y, loom::Node* parent) {
    CommonUtil::positionByTag(tag, x, y, parent);
}

void BaseLayer::positionByTag(int tag, float x, float y, float scale, loom::Node* parent) {
    CommonUtil::positionByTag(tag, x, y, scale, parent);
}
