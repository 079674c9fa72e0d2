/*
 * Adds a second picture to a button and shows one of the two, depending on the selected flag.
 * Set-up places the second picture beside the normal one in sheetHolder, hidden; selected() swaps
 * their visibility, and the size getters follow whichever picture counts as current.
 */
#include "foundation/SelectButton.h"

SelectButton* SelectButton::create(loom::Node* normal, loom::Node* selectedPicture, bool enabled,
                                   bool noScale, int type, bool noTint) {
    auto* button = new (std::nothrow) SelectButton();
    return loom::finishCreate(
        button, button && button->init() &&
                    button->initWithPictures(normal, selectedPicture, enabled, noScale, type, noTint));
}

bool SelectButton::initWithPictures(loom::Node* normal, loom::Node* selectedPicture, bool enabled,
                                    bool noScale, int type, bool noTint) {
    if (!selectedPicture || !initWithParams(normal, enabled, noScale, type, noTint)) return false;
    selectedSheet = selectedPicture;
    selectedPicture->setVisible(false);
    const float pictureHeight = selectedPicture->getContentSize().height;
    if (type == 1) {
        selectedPicture->setAnchorPoint(loom::Vec2(0.5f, 1.0f));
        // Puts the top edge one picture height below the origin: a picture 80 high spans -160 to
        // -80.
        selectedPicture->setPositionY(-pictureHeight);
    } else if (type == 2) {
        selectedPicture->setAnchorPoint(loom::Vec2(0.5f, 0.0f));
        // Anchored at its bottom edge, a picture 80 high spans -40 to 40, centred on the origin.
        // Other types keep the anchor and position they came with.
        selectedPicture->setPositionY(-pictureHeight * 0.5f);
    }
    sheetHolder->addChild(selectedPicture, 0);
    return true;
}

void SelectButton::selected(bool flag) {
    selectedState = flag;
    if (sheet) sheet->setVisible(!flag);
    if (selectedSheet) selectedSheet->setVisible(flag);
}

void SelectButton::onUpdate() {}

loom::Node* SelectButton::visiblePicture() const {
    // Falls back to the normal picture when there is no selected one, and may still give null,
    // which width and height report as 0.
    return selectedState && selectedSheet ? selectedSheet.get() : sheet.get();
}

float SelectButton::sheetGap() const {
    const float normalWidth = sheet ? sheet->getContentSize().width : 0;
    const float selectedWidth = selectedSheet ? selectedSheet->getContentSize().width : 0;
    // Half the difference in width: 120 against 100 gives 10, and a narrower selected picture
    // gives a negative gap.
    return selectedWidth / 2 - normalWidth / 2;
}

float SelectButton::width() const {
    loom::Node* picture = visiblePicture();
    return picture ? picture->getContentSize().width : 0;
}

float SelectButton::height() const {
    loom::Node* picture = visiblePicture();
    return picture ? picture->getContentSize().height : 0;
}
