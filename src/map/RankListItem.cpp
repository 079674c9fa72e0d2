/*
 * Lays out one ranking row in two stages. initWithParams adds the pictures, texts and icon
 * straight away and keeps the user id; onInit later uses that id to add the photo. The entry
 * passed in is read during creation and its pointer is not kept, so the caller may pass a local
 * one.
 */
#include "map/RankListItem.h"

#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/RankBoardRules.h"
#include "map/RankPhoto.h"

namespace {
const float kWidth = 483;
const float kHeight = 64;
const float kTextY = 32;
const int kTextHeight = 30;
const int kTextSize = 20;
const char* const kStyle = "popup_txt_005";
}  // namespace

RankListItem* RankListItem::create(const RankListInfo* info) {
    auto* item = new (std::nothrow) RankListItem();
    return loom::finishCreate(item, item && item->initWithParams(info));
}

bool RankListItem::initWithParams(const RankListInfo* info) {
    // Tested before anything is read, so a null entry makes create fail instead of giving a blank
    // row.
    if (!info || !loom::Node::init()) return false;
    userId = info->userId;
    setContentSize(kWidth, kHeight);
    addPicture(kBackground, 0, 1);
    addPicture(kLine, 0, 0);
    // Added after the background and the line and before the texts, so the highlight covers the
    // former and leaves the latter readable.
    if (RankBoardRules::isOwn(userId, UserInfo::getInstance()->userId)) addPicture(kOwnHighlight, 2, 1);
    addText(50, StringUtil::getItoS(info->rank), TEXT_CENTER, 25);
    addText(260, StringUtil::getShortName(info->name), TEXT_MIDDLE_LEFT, 257);
    // The icon depends on `type`, which the server's reply doesn't fill; rowEntry sets it
    // beforehand.
    if (loom::Sprite* icon = ImageManager::getSprite(RankBoardRules::boardIcon(info->type))) {
        icon->setPosition(410, kTextY);
        addChild(icon);
    }
    addText(80, StringUtil::getItoS(info->amount), TEXT_CENTER, 450);
    return true;
}

void RankListItem::onInit() {
    // A second call must not add a second photo.
    if (itemBuilt) return;
    ListViewItem::onInit();
    RankPhoto::addTo(this, userId, loom::Vec2(84, 33));
}

void RankListItem::addPicture(const char* path, float x, float y) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    // Anchored at the bottom left, so `x` and `y` are offsets from the row's corner.
    picture->setAnchorPoint(loom::Vec2(0, 0));
    picture->setPosition(x, y);
    addChild(picture);
}

void RankListItem::addText(int width, const std::string& text, int align, float x) {
    TextBox* box = TextBox::create(width, kTextHeight, kStyle, kTextSize, static_cast<TextAlign>(align));
    if (!box) return;
    box->setText(text);
    box->setPosition(x, kTextY);
    addChild(box);
}
