/*
 * Builds a friend cell in two stages: buildCell sets up the background, check box and name and
 * keeps the photo's address, and onInit later adds the photo from that address. The check box
 * holds the cell's selection; isSelect and onSelect read and write it there, so no second flag can
 * drift from it.
 */
#include "map/SendListItem.h"

#include "core/FacebookUtil.h"
#include "core/PhotoType.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/FriendPhoto.h"

namespace {
const float kCheckX = 41;
const float kCheckOffset = 36;
const float kNameOffset = 99;
const float kPhotoX = 93;
const float kPhotoOffset = 39;
}  // namespace

SendListItem* SendListItem::create(const SendItemInfo& info) {
    auto* cell = new (std::nothrow) SendListItem();
    return loom::finishCreate(cell, cell && cell->initWithParams(info));
}

SendListItem::~SendListItem() {
    // The box is reference-counted and may outlive the cell, so its callback is cut here.
    if (checkBox) checkBox->onChange = nullptr;
}

bool SendListItem::initWithParams(const SendItemInfo& info) {
    // Every cell starts marked: the grid holds at most the fifty friends a send may name.
    return buildCell(info.name, FacebookUtil::getInstance()->getPhotoURL(info.snsId, PHOTO_SQUARE), true);
}

// Takes a plain name and address instead of a SendItemInfo, so a subclass with other data can
// build the same cell.
bool SendListItem::buildCell(const std::string& name, const std::string& url, bool marked) {
    if (!loom::Node::init()) return false;
    loom::Sprite* background = ImageManager::getSprite(kBackground);
    // The background is required because the cell takes its size from it, and the box, name and
    // photo are placed by that size.
    if (!background) return false;
    background->setAnchorPoint(loom::Vec2(0, 0));
    addChild(background);
    setContentSize(background->getContentSize());
    const loom::Size2 size = getContentSize();

    checkBox = CustomCheckBox::create(kCheckBackground, kCheckMark);
    // A cell without a check box still stands, but isSelect then reports it as not selected.
    if (checkBox) {
        checkBox->setCheck(marked);
        checkBox->setPosition(kCheckX, size.height - kCheckOffset);
        addChild(checkBox.get(), 2);
    }
    photoUrl = url;
    if (TextBox* shortName = TextBox::create(130, 50, "popup_txt_005", 20, TEXT_CENTER)) {
        shortName->setText(StringUtil::getShortName(name));
        shortName->setPosition(size.width / 2 + 5, size.height - kNameOffset);
        addChild(shortName, 1);
    }
    return true;
}

bool SendListItem::isSelect() {
    return checkBox && checkBox->isChecked();
}

void SendListItem::onInit() {
    // Keeps a repeated call from adding the photo twice.
    if (itemBuilt) return;
    ListViewItem::onInit();
    FriendPhoto::addTo(this, photoUrl, loom::Vec2(kPhotoX, getContentSize().height - kPhotoOffset));
}

void SendListItem::onSelect(bool selected) {
    if (checkBox) checkBox->setCheck(selected);
}
