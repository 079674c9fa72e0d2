/*
 * Draws one day's card from a background, a day label, the reward's picture, an amount and a
 * stamp, in three looks that differ in which of these they add. The reward is read once from the
 * game configuration when the card is made, and later redraws reuse it. Everything drawn hangs
 * under cardNode, so a new look means emptying that node and drawing again, while the card itself
 * keeps its place in its parent. A picture or label that comes back null is skipped and the rest
 * is still drawn.
 */
#include "reward/DailyStampItem.h"

#include "core/GameConfig.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "reward/DailyStampRules.h"
#include "reward/RewardArt.h"

namespace {
const int kItemKind = 5;
const int kPieceKind = 6;
const int kGoldKind = 4;
const float kIconScale = 0.35f;
const float kItemScale = 0.5f;
const loom::Vec2 kDayAt(0, 35);
const loom::Vec2 kRewardAt(0, -20);
const loom::Vec2 kAmountAt(40, -45);
const loom::Vec2 kStampAt(30, -20);
const int kCheckGap = 5;
}  // namespace

DailyStampItem* DailyStampItem::create(int day) {
    auto* card = new (std::nothrow) DailyStampItem();
    return loom::finishCreate(card, card && card->initWithParams(day));
}

bool DailyStampItem::initWithParams(int dayNumber) {
    if (!loom::Node::init()) return false;
    cardNode = loom::Node::create();
    if (!cardNode) return false;
    addChild(cardNode.get(), 0);
    // The day and the reward have to be set before the first drawing, because the label and the
    // amount read them.
    day = dayNumber;
    reward = GameConfig::getInstance()->getDailyItem(day);
    drawDefault();
    return true;
}

void DailyStampItem::onUpdate(int newLook) {
    // Other looks return before anything is cleared, so a stamped card cannot be put back to the
    // default look through here.
    if (newLook != DailyStampRules::LOOK_COMPLETED && newLook != DailyStampRules::LOOK_TODAY) return;
    look = newLook;
    // Without this the new background and labels would pile up on the earlier ones.
    cardNode->removeAllChildren();
    if (newLook == DailyStampRules::LOOK_COMPLETED)
        drawCompleted();
    else
        drawToday();
}

void DailyStampItem::drawDefault() {
    addBackground("images/popup/daily/cbg_item_default.png");
    addDayLabel("popup_txt_017");
    addReward();
    addAmount("popup_txt_019");
}

void DailyStampItem::drawCompleted() {
    // A completed card shows no amount, and its stamp is at rest from the start.
    addBackground("images/popup/daily/cbg_item_completed.png");
    TextBox* label = addDayLabel("popup_txt_017");
    if (label) {
        if (loom::Sprite* check = ImageManager::getSprite("images/popup/daily/icon_check.png"))
            label->addIcon(check, kCheckGap, true);
    }
    addReward();
    addStamp();
}

void DailyStampItem::drawToday() {
    addBackground("images/popup/daily/cbg_item_gift.png");
    addDayLabel("stage_txt_006");
    addReward();
    if (loom::Node* stamp = addStamp()) {
        // It drops onto the card.
        stamp->setScale(kStampStartScale);
        stamp->runAction(loom::easeBackIn(loom::ScaleTo::create(kStampDropSeconds, 1.0f)));
    }
    addAmount("popup_txt_018");
}

void DailyStampItem::addBackground(const char* path) {
    if (loom::Sprite* background = ImageManager::getSprite(path)) cardNode->addChild(background, 0);
}

TextBox* DailyStampItem::addDayLabel(const char* style) {
    TextBox* label = TextBox::create(110, 35, style, 24, TEXT_CENTER);
    if (!label) return nullptr;
    const std::string format = LanguageManager::getInstace()->getText("common_txt_day");
    // The number goes into a placeholder of the translated text, so each language can put it where
    // its word order needs it.
    label->setText(StringUtil::fillPlaceholder(format, StringUtil::getItoS(day)));
    label->setPosition(kDayAt);
    label->setName(kDayName);
    cardNode->addChild(label, 0);
    return label;
}

void DailyStampItem::addReward() {
    loom::Node* picture = getDailyItem();
    if (!picture) return;
    picture->setPosition(kRewardAt);
    cardNode->addChild(picture, 0);
}

void DailyStampItem::addAmount(const char* style) {
    TextBox* amount = TextBox::create(35, 25, style, 26, TEXT_CENTER);
    if (!amount) return;
    amount->setText("x" + StringUtil::getItoS(reward.amount));
    amount->setPosition(kAmountAt);
    amount->setName(kAmountName);
    cardNode->addChild(amount, 0);
}

loom::Node* DailyStampItem::addStamp() {
    loom::Sprite* stamp = ImageManager::getSprite("images/popup/daily/icon_stamp.png");
    if (!stamp) return nullptr;
    stamp->setPosition(kStampAt);
    stamp->setName(kStampName);
    // Order 1 keeps the stamp above the amount, which today's card adds after it at order 0.
    cardNode->addChild(stamp, 1);
    return stamp;
}

// The scale sits on the inner sprite, so the caller can place the holder freely. Null means that
// the holder could not be made; a missing picture still gives an empty holder.
loom::Node* DailyStampItem::getDailyItem() const {
    loom::Node* holder = loom::Node::create();
    if (!holder) return nullptr;
    loom::Sprite* picture = nullptr;
    float scale = 1.0f;
    if (reward.kind == kPieceKind || reward.kind == kGoldKind) {
        picture = ImageManager::getSprite(reward.kind == kPieceKind ? RewardArt::kPiecePicture
                                                                    : RewardArt::kCoinPicture);
        scale = kIconScale;
    } else if (reward.kind == kItemKind) {
        const char* path = RewardArt::itemPicture(reward.itemId);
        // An item without a picture path gets an empty sprite, as an unknown kind does below.
        picture = path ? ImageManager::getSprite(path) : loom::Sprite::create();
        scale = kItemScale;
    } else {
        picture = loom::Sprite::create();
    }
    if (picture) {
        picture->setScale(scale);
        holder->addChild(picture, 0);
    }
    return holder;
}
