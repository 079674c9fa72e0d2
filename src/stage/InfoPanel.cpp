/*
 * Shows a background picture with a shrinking text label on it and rebuilds the label text from
 * the stored stage number whenever the step changes.
 */
#include "stage/InfoPanel.h"

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

InfoPanel* InfoPanel::create(int stage) {
    auto* panel = new (std::nothrow) InfoPanel();
    return loom::finishCreate(panel, panel && panel->initWithParams(stage));
}

bool InfoPanel::initWithParams(int stageNumber) {
    if (!Node::init()) return false;
    stage = stageNumber;
    // A missing background is tolerated, while a missing label makes creation fail.
    if (loom::Sprite* background = ImageManager::getSprite(kBackground)) addChild(background);
    label = TextBox::create(124, 50, "popup_txt_001", 34, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!label) return false;
    label->setPosition(3, -2);
    addChild(label.get());
    onUpdate(1);
    return true;
}

void InfoPanel::onUpdate(int step) {
    if (label) label->setText(labelText(stage, step));
}

std::string InfoPanel::labelText(int stage, int step) {
    // Step 2 gives 'A' + 1 = 'B' and step 4 gives 'D'; 0, 1 and 5 all give 'A'.
    const char letter = step >= 2 && step <= 4 ? static_cast<char>('A' + step - 1) : 'A';
    return std::to_string(stage) + " - " + letter;
}
