/*
 * Builds one row of a stage ranking: background, name, time, rank mark and, for other players, a
 * button that sends a wand. initWithParams settles ownRow, landscape and wandSent first, because
 * the add methods choose pictures, places and the button's state from them. The photo is left
 * until onInit. A click on the button ends in onSendGiftHandler, which marks the row as sent,
 * calls FacebookUtil and then tells onWandSent.
 */
#include "stage/RankItem.h"

#include "core/FacebookUtil.h"
#include "core/GameConfig.h"
#include "core/PhotoType.h"
#include "core/UserInfo.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfileSprite.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "stage/RankingRules.h"

namespace {

// Where things sit on a row, by orientation.
struct RowLayout {
    // The two layouts below fill these fields by position, so adding or moving one means changing
    // both lists in step.
    int backgroundX, backgroundY;
    int extraWidth, extraHeight;
    int textX, nameY, timeY, timeWidth;
    int buttonX, buttonY;
    int markX, markY;
    int photoX, photoY, friendPhotoX;
};

const RowLayout kLandscapeRow{14, 0, 14, 0, 146, 50, 24, 124, 235, 38, 19, 70, 53, 39, 53};
// In portrait the send button sits at x 103, level with the photo, so a friend's photo moves left
// from 69 to 49 to make room. In landscape the button is far off at 235 and both kinds of row use
// 53.
const RowLayout kPortraitRow{8, 1, 8, 4, 69, 40, 18, 114, 103, 80, 12, 110, 69, 81, 49};

const RowLayout& layoutFor(bool landscape) {
    return landscape ? kLandscapeRow : kPortraitRow;
}

const char* backgroundFor(bool landscape, bool own) {
    if (landscape)
        return own ? "images/popup/stage/cbg_rank_item_me.png" : "images/popup/stage/cbg_rank_item.png";
    return own ? "images/popup/stage/cbg_rank_item_me2.png" : "images/popup/stage/cbg_rank_item2.png";
}

const int kNameWidth = 114;
const int kTextHeight = 30;
const int kTextSize = 20;
const float kPhotoAlphaThreshold = 0.05f;

}  // namespace

RankItem* RankItem::create(StageRankInfo* info, int rowIndex) {
    auto* item = new (std::nothrow) RankItem();
    return loom::finishCreate(item, item && item->initWithParams(info, rowIndex));
}

RankItem::~RankItem() {
    // The button may be held elsewhere a moment longer; it must not call into a gone row.
    if (sendButton) sendButton->onClick = nullptr;
}

bool RankItem::initWithParams(StageRankInfo* info, int rowIndex) {
    // The base init is called here because create does not do it. A null info fails before
    // anything is read from it.
    if (!info || !loom::Node::init()) return false;
    userIdx = info->userIdx;
    snsId = info->snsId;
    ownRow = RankingRules::isOwnRow(info->userIdx, UserInfo::getInstance()->userIdx);
    landscape = GameConfig::getInstance()->isLandscape();
    // Either source is enough to count the wand as sent. The flag decides whether the button
    // starts enabled and is tested again on a click.
    wandSent = info->wandSent || UserInfo::getInstance()->hasNoGift(userIdx);
    addBackground();
    addTexts(*info);
    // On the player's own row sendButton stays null, which is why its other uses test it first.
    if (!ownRow) addSendButton(wandSent);
    addRankMark(rowIndex);
    return true;
}

void RankItem::addBackground() {
    const RowLayout& layout = layoutFor(landscape);
    loom::Sprite* background = ImageManager::getSprite(backgroundFor(landscape, ownRow));
    if (!background) return;
    // Anchored at its lower left corner, so the layout's offsets place that corner directly.
    background->setAnchorPoint(loom::Vec2(0, 0));
    background->setPosition(static_cast<float>(layout.backgroundX), static_cast<float>(layout.backgroundY));
    addChild(background);
    const loom::Size2& size = background->getContentSize();
    // The row takes its size from the picture plus a margin: in portrait 8 wider and 4 higher.
    // Without a background the size is not set here.
    setContentSize(size.width + layout.extraWidth, size.height + layout.extraHeight);
}

void RankItem::addTexts(const StageRankInfo& info) {
    const RowLayout& layout = layoutFor(landscape);
    // Name and time share one x and differ in height. A box that cannot be created is left out and
    // the rest of the row is still built.
    if (TextBox* name = TextBox::create(kNameWidth, kTextHeight, "popup_txt_005", kTextSize, TEXT_CENTER)) {
        name->setText(StringUtil::getShortName(info.name));
        name->setPosition(static_cast<float>(layout.textX), static_cast<float>(layout.nameY));
        addChild(name);
    }
    if (TextBox* time =
            TextBox::create(layout.timeWidth, kTextHeight, "popup_txt_005", kTextSize, TEXT_CENTER)) {
        time->setText(StringUtil::getSecondToTimeString(info.playTime, true, false));
        time->setPosition(static_cast<float>(layout.textX), static_cast<float>(layout.timeY));
        addChild(time);
    }
}

void RankItem::addSendButton(bool alreadySent) {
    const RowLayout& layout = layoutFor(landscape);
    loom::Sprite* face = ImageManager::getSprite("images/popup/stage/btn_send_wand.png");
    // A wand already sent still shows the button, only disabled.
    sendButton = face ? SpriteButton::create(face, !alreadySent) : nullptr;
    if (!sendButton) return;
    sendButton->onClick = [this](loom::Ref*) { onSendGiftHandler(); };
    sendButton->setPosition(static_cast<float>(layout.buttonX), static_cast<float>(layout.buttonY));
    addChild(sendButton.get());
}

void RankItem::addRankMark(int rowIndex) {
    const RowLayout& layout = layoutFor(landscape);
    loom::Sprite* mark = ImageManager::getSprite(RankingRules::rankMarkPicture(rowIndex));
    if (!mark) return;
    const loom::Vec2 at(static_cast<float>(layout.markX), static_cast<float>(layout.markY));
    mark->setPosition(at);
    addChild(mark, 1);
    // A medal picture stands for the place by itself; the other marks need the number written over
    // them.
    if (RankingRules::hasMedal(rowIndex)) return;
    const loom::Size2& size = mark->getContentSize();
    // The box has the mark's size and position, so centred text lands in the middle of the mark.
    TextBox* number = TextBox::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                      "popup_txt_007", kMarkTextSize, TEXT_CENTER);
    if (!number) return;
    // Rows count from 0 and places from 1: row index 3, if it has no medal, shows 4.
    number->setText(StringUtil::getItoS(rowIndex + 1));
    number->setPosition(at);
    addChild(number, 1);
}

void RankItem::onInit() {
    ListViewItem::onInit();
    addPhoto();
}

void RankItem::addPhoto() {
    // The frame doubles as the mark that the photo was added, so a repeated onInit does not stack
    // a second one.
    if (photoFrame) return;
    const RowLayout& layout = layoutFor(landscape);
    const std::string url = FacebookUtil::getInstance()->getPhotoURL(snsId, PHOTO_SQUARE);
    photoFrame = ImageManager::getSprite("images/common/cbg/cbg_profile.png");
    if (!photoFrame) return;
    const loom::Vec2 at(static_cast<float>(ownRow ? layout.photoX : layout.friendPhotoX),
                        static_cast<float>(layout.photoY));
    photoFrame->setPosition(at);
    addChild(photoFrame.get());
    // Without an address the row keeps the bare frame.
    if (url.empty()) return;
    loom::Sprite* stencil = ImageManager::getSprite("images/navigate/clip_profile.png");
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    const loom::Size2& frameSize = photoFrame->getContentSize();
    ProfileSprite* photo =
        ProfileSprite::create(url, "images/common/icon/icon_profile.png", static_cast<int>(frameSize.width),
                              static_cast<int>(frameSize.height));
    // Both parts are needed: without the clip the photo is not added at all, and the frame stays
    // alone.
    if (!clip || !photo) return;
    clip->setAlphaThreshold(kPhotoAlphaThreshold);
    clip->addChild(photo);
    // The photo keeps its default place inside the clip, so moving the clip to the frame's point
    // brings the photo along.
    clip->setPosition(at);
    addChild(clip);
}

void RankItem::onSendGiftHandler() {
    // Both ids are needed for the gift; with either one empty the click changes nothing and the
    // button stays enabled.
    if (wandSent || userIdx.empty() || snsId.empty()) return;
    // Set before the call below, so that another click arriving meanwhile is turned away.
    wandSent = true;
    if (sendButton) sendButton->setEnabled(false);
    FacebookUtil::getInstance()->fbSendGift(userIdx, snsId);
    // Optional for the owner, and called last, when the flag and the button already show the wand
    // as sent.
    if (onWandSent) onWandSent(userIdx);
}
