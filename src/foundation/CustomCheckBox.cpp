/*
 * A check box whose whole state is the visibility of its mark, so there is no separate flag to
 * keep in step. A tap on the background button flips the mark and then tells onChange, while
 * setCheck changes the mark silently.
 */
#include "foundation/CustomCheckBox.h"

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"

CustomCheckBox* CustomCheckBox::create(const std::string& backgroundPath, const std::string& markPath) {
    auto* box = new (std::nothrow) CustomCheckBox();
    return loom::finishCreate(box, box && box->initWithPictures(backgroundPath, markPath));
}

CustomCheckBox::~CustomCheckBox() {
    // The background button may be kept elsewhere; its click must not reach a box that is gone.
    if (backgroundButton) backgroundButton->onClick = nullptr;
}

bool CustomCheckBox::initWithPictures(const std::string& backgroundPath, const std::string& markPath) {
    if (!loom::Node::init()) return false;
    checkBackground = ImageManager::getSprite(backgroundPath);
    checkMark = ImageManager::getSprite(markPath);
    // Leaves before the button exists; the destructor therefore has to test backgroundButton for
    // null.
    if (!checkBackground || !checkMark) return false;
    backgroundButton = SpriteButton::create(checkBackground.get(), true, false, 0, false);
    if (!backgroundButton) return false;
    backgroundButton->setRepeatable(true);
    backgroundButton->onClick = [this](loom::Ref*) { onTapHandler(); };
    setContentSize(checkBackground->getContentSize());
    addChild(backgroundButton.get(), 0);
    // The mark sits above the button, at z-order 1 against 0.
    addChild(checkMark.get(), 1);
    checkMark->setVisible(true);
    return true;
}

void CustomCheckBox::onTapHandler() {
    // onChange may release this box, and isVisible is still read below.
    loom::RefPtr<CustomCheckBox> keep(this);
    checkMark->setVisible(!checkMark->isVisible());
    if (!onChange) return;
    // Calls a copy, so a listener may replace or clear onChange while it is running.
    std::function<void(bool)> call = onChange;
    call(checkMark->isVisible());
}

void CustomCheckBox::setCheck(bool flag) {
    checkMark->setVisible(flag);
}

bool CustomCheckBox::isChecked() const {
    return checkMark->isVisible();
}
