#include "map/PanelCounter.h"

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

PanelCounter* PanelCounter::create(const std::string& iconPath, float iconX) {
    auto* counter = new (std::nothrow) PanelCounter();
    return loom::finishCreate(counter, counter && counter->initWithIcon(iconPath, iconX));
}

bool PanelCounter::initWithIcon(const std::string& iconPath, float iconX) {
    if (!loom::Node::init()) return false;
    loom::Sprite* background = ImageManager::getSprite(kPlate);
    loom::Node* face = loom::Node::create();
    if (!background || !face) return false;
    // The plate is as large as its background, centred on the button's origin.
    face->setContentSize(background->getContentSize());
    face->setCascadeOpacityEnabled(true);
    face->setCascadeColorEnabled(true);
    face->addChild(background, 0);
    plate = face;
    if (!initWithParams(face, true, false, 0, false)) return false;

    icon = ImageManager::getSprite(iconPath);
    addToPlate(icon.get(), iconX, 0);
    addToPlate(ImageManager::getSprite(kPlus), kPlusX, 0);
    valueLabel = TextBox::create(kValueWidth, kValueHeight, kValueStyle, kValueSize, TEXT_CENTER);
    if (!valueLabel) return false;
    addToPlate(valueLabel.get(), kValueX, kValueY);
    return true;
}

void PanelCounter::addToPlate(loom::Node* node, float x, float y) {
    if (!node || !plate) return;
    node->setPosition(x, y);
    plate->addChild(node, 1);
}
