/*
 * Builds one friend cell from a background picture, a check box and a short name. The check box is
 * the one place the selection is kept: isSelect reads it and onSelect writes it, so there is no
 * second flag to keep in step.
 */
#include "map/AskFriendCell.h"

#include <new>

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"

namespace {
const char* const kCellPicture = "images/navigate/cbg_item.png";
const char* const kCheckBackground = "images/common/icon/icon_check_bg.png";
const char* const kCheckMark = "images/common/icon/icon_check.png";
// The side of the cell, in both directions, when its picture cannot be loaded.
const int kSpareSide = 140;
}  // namespace

AskFriendCell* AskFriendCell::create(const FriendInfo& friendInfo, bool selected) {
    auto* cell = new (std::nothrow) AskFriendCell();
    return loom::finishCreate(cell, cell && cell->initWithFriend(friendInfo, selected));
}

AskFriendCell::~AskFriendCell() {
    // The box is reference counted and may outlive the cell, so its handler is cleared here.
    if (checkBox) checkBox->onChange = nullptr;
}

bool AskFriendCell::initWithFriend(const FriendInfo& friendInfo, bool selected) {
    if (!loom::Node::init()) return false;
    loom::Size2 size(kSpareSide, kSpareSide);
    if (loom::Sprite* background = ImageManager::getSprite(kCellPicture)) {
        background->setAnchorPoint(loom::Vec2(0, 0));
        size = background->getContentSize();
        addChild(background, 0);
    }
    setContentSize(size);
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);

    checkBox = CustomCheckBox::create(kCheckBackground, kCheckMark);
    if (!checkBox) return false;
    checkBox->setCheck(selected);
    // Offsets are taken from the top edge: at the spare height of 140 the box sits at y 104 and
    // the name at y 41.
    checkBox->setPosition(41, static_cast<float>(height - 36));
    addChild(checkBox.get(), 1);

    if (TextBox* name = TextBox::create(130, 50, "popup_txt_005", 20, TEXT_CENTER)) {
        name->setText(StringUtil::getShortName(friendInfo.C));
        name->setPosition(static_cast<float>(width / 2 + 5), static_cast<float>(height - 99));
        addChild(name, 1);
    }
    return true;
}

bool AskFriendCell::isSelect() {
    // Without a check box the cell counts as not selected.
    return checkBox && checkBox->isChecked();
}

void AskFriendCell::onSelect(bool selected) {
    if (checkBox) checkBox->setCheck(selected);
}
