/*
 * Shows a reward as an icon and a number that animate once and then vanish. Creating the item
 * builds both under one inner node, starts the whole animation and plays the sound. The last step
 * of the animation calls back into the item, which tells its listener and removes itself. A
 * listener therefore has to be set right after creation, before the animation ends.
 */
#include "map/UserItem.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"

namespace {
const int kTextBoxSize = 80;
const int kTextSize = 72;
const float kTextX = 20;
const float kTextY = -20;
}  // namespace

UserItem* UserItem::create(RewardKind kind, int amount, int bonus) {
    auto* item = new (std::nothrow) UserItem();
    return loom::finishCreate(item, item && item->initWithParams(kind, amount, bonus));
}

// The bonus comes first: amount 5 with bonus 30 gives "30+5", while amount 500 with bonus 0 gives
// "+500".
std::string UserItem::rewardText(int amount, int bonus) {
    std::string text;
    if (bonus < 1)
        StringUtil::formatStr(text, "+%d", amount);
    else
        StringUtil::formatStr(text, "%d+%d", bonus, amount);
    return text;
}

const char* UserItem::iconFor(int kind) {
    return kind == REWARD_GOLD ? kGoldIcon : kPieceIcon;
}

bool UserItem::initWithParams(int kind, int amount, int bonus) {
    if (!loom::Node::init()) return false;
    floatNode = loom::Node::create();
    if (!floatNode) return false;
    // The fades run on this node alone, so its opacity has to pass down to the icon and the text.
    floatNode->setCascadeOpacityEnabled(true);
    addChild(floatNode.get());
    if (loom::Sprite* icon = ImageManager::getSprite(iconFor(kind))) floatNode->addChild(icon);
    if (TextBox* text =
            TextBox::create(kTextBoxSize, kTextBoxSize, kTextStyle, kTextSize, TEXT_MIDDLE_LEFT)) {
        text->setText(rewardText(amount, bonus));
        text->setPosition(kTextX, kTextY);
        floatNode->addChild(text);
    }

    // The pop grows and fades in from nothing, so both values start at zero.
    floatNode->setScale(0);
    floatNode->setOpacity(0);
    const float rise = static_cast<float>(std::max(GameConfig::m_CellSize, kLeastRise));
    // The float is this node's own descendant: the panel's clean-up stops it with the panel.
    floatNode->runAction(
        loom::Sequence::create(loom::Spawn::create(loom::easeBackOut(loom::ScaleTo::create(kPopTime, 1.0f)),
                                                   loom::FadeIn::create(kPopTime)),
                               loom::Delay::create(kHoldTime),
                               loom::Spawn::create(loom::MoveTo::create(kRiseTime, loom::Vec2(0, rise)),
                                                   loom::FadeOut::create(kRiseTime)),
                               loom::Call::create([this] { onActionCompleted(); })));
    SoundManager::getInstance()->playSound(kEarnSound, false);
    return true;
}

void UserItem::onActionCompleted() {
    // Removal can drop the last reference to the item, so this one keeps it alive until the method
    // returns.
    loom::RefPtr<UserItem> keep(this);
    if (onCompleted) {
        // Calling a copy lets the listener replace or clear onCompleted while it is running.
        std::function<void()> call = onCompleted;
        call();
    }
    CommonUtil::safeRemoveChild(this, true);
}
