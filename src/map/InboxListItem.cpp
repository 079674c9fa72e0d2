/*
 * Builds a row with a single answer button and carries the answer through to the server's reply. A
 * tap goes to the send or accept handler by the row's type, beginAnswer locks the row, and the
 * gift service gets a callback that ends in onAnswerCompleted. There an accepted answer leaves
 * through onRemove, while a refused one unlocks the row. The friend's photo is added later, in
 * onInit.
 */
#include "map/InboxListItem.h"

#include "core/FacebookUtil.h"
#include "core/GameManager.h"
#include "core/NoticePopup.h"
#include "core/PhotoType.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/FriendPhoto.h"

namespace {
const float kMiddleOffset = 36;
const float kWandX = 38;
const float kTextX = 253;
const float kButtonX = 428;
const float kPhotoX = 99;
}  // namespace

InboxListItem* InboxListItem::create(const InboxListInfo& info) {
    auto* row = new (std::nothrow) InboxListItem();
    return loom::finishCreate(row, row && row->initWithParams(info));
}

InboxListItem::~InboxListItem() {
    // The click handler holds a bare pointer to this row, so it is cleared in case something else
    // still keeps the button alive.
    if (answerButton) answerButton->onClick = nullptr;
}

bool InboxListItem::initWithParams(const InboxListInfo& info) {
    if (!loom::Node::init()) return false;
    index = info.index;
    friendIdx = info.friendIdx;
    snsId = info.snsId;
    type = info.type;
    loom::Sprite* background = ImageManager::getSprite(kBackground);
    // The background gives the row its size, from which everything else is placed, so without it
    // creation fails. A missing wand, text or button is only left out.
    if (!background) return false;
    background->setAnchorPoint(loom::Vec2(0, 0));
    addChild(background);
    setContentSize(background->getContentSize());
    const float middle = getContentSize().height - kMiddleOffset;

    if (loom::Sprite* wand = ImageManager::getSprite(kWandIcon)) {
        wand->setPosition(kWandX, middle);
        addChild(wand, 1);
    }
    if (TextBox* message = TextBox::create(245, 45, "popup_txt_005", 0, TEXT_MIDDLE_LEFT)) {
        const char* key = isRequest() ? "popup_txt_request_wand" : "popup_txt_gift_wand";
        message->setText(StringUtil::fillPlaceholder(LanguageManager::getInstace()->getText(key),
                                                     StringUtil::getShortName(info.name)));
        message->setPosition(kTextX, middle);
        addChild(message, 1);
    }
    answerButton =
        SpriteButton::create(ImageManager::getSprite(isRequest() ? kSendButton : kAcceptButton), true);
    if (answerButton) {
        answerButton->setTextBox("popup_txt_003", 24,
                                 isRequest() ? "common_button_send" : "common_button_accept", 2, 0, 2);
        answerButton->setPosition(kButtonX, middle);
        // The choice is made at tap time from type; any type other than "SEND" is treated as a
        // gift.
        answerButton->onClick = [this](loom::Ref*) { isRequest() ? onSendHandler() : onAcceptHandler(); };
        addChild(answerButton.get(), 1);
    }
    return true;
}

void InboxListItem::onInit() {
    // Once itemBuilt is set the photo is not added a second time.
    if (itemBuilt) return;
    ListViewItem::onInit();
    FriendPhoto::addTo(this, FacebookUtil::getInstance()->getPhotoURL(snsId, PHOTO_SQUARE),
                       loom::Vec2(kPhotoX, getContentSize().height - kMiddleOffset));
}

bool InboxListItem::beginAnswer() {
    if (answered) return false;
    // Set before the service is called, so a handler run again while the reply is pending stops at
    // the check above. The flag guards direct calls too, which the disabled button alone would
    // not.
    answered = true;
    if (answerButton) answerButton->setEnabled(false);
    return true;
}

FacebookUtil::GiftAnswered InboxListItem::answerCompletion() {
    // The row lives until the server has spoken, even when its page has gone meanwhile.
    loom::RefPtr<InboxListItem> row(this);
    return [row](bool accepted, const std::string& reason) { row->onAnswerCompleted(accepted, reason); };
}

void InboxListItem::onSendHandler() {
    if (!beginAnswer()) return;
    FacebookUtil::getInstance()->fbSendGift(friendIdx, snsId, answerCompletion());
}

void InboxListItem::onAcceptHandler() {
    if (!beginAnswer()) return;
    FacebookUtil::getInstance()->fbReceiveGift(friendIdx, snsId, answerCompletion());
}

void InboxListItem::onAnswerCompleted(bool accepted, const std::string& reason) {
    // Off the screen (the page closed, or rebuilt from a fresh inbox) the row has no one to tell:
    // the next inbox shows what the server holds.
    if (!isRunning()) return;
    if (accepted) {
        removeItem();
        return;
    }
    // Both the flag and the button must be reset, or the row could not be answered again.
    answered = false;
    if (answerButton) answerButton->setEnabled(true);
    GameManager::getInstance()->showPopup(NoticePopup::create(POPUP_FACEBOOK_SESSION, reason, nullptr), true);
}

void InboxListItem::removeItem() {
    // The owner finds the row by its tag, so the tag must be set by then. Without an onRemove the
    // row stays where it is.
    if (onRemove) onRemove(getTag());
}
