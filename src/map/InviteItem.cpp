/*
 * Builds a card around the node's own origin: picture, name and button are placed by offsets from
 * that point. A missing card image makes creation fail, while a missing name or button is just
 * left out. A tap goes through onInviteHandler, which uses the button's enabled state as its only
 * record that the invite was made.
 */
#include "map/InviteItem.h"

#include "core/FacebookUtil.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/FriendPhoto.h"

InviteItem* InviteItem::create(const InviteListInfo& info) {
    auto* card = new (std::nothrow) InviteItem();
    return loom::finishCreate(card, card && card->initWithParams(info));
}

InviteItem::~InviteItem() {
    // The handler captures a bare pointer to this card, so it must not outlive it.
    if (inviteButton) inviteButton->onClick = nullptr;
}

bool InviteItem::initWithParams(const InviteListInfo& info) {
    if (!loom::Node::init()) return false;
    id = info.id;
    loom::Sprite* card = ImageManager::getSprite(kCard);
    if (!card) return false;
    addChild(card);
    setContentSize(card->getContentSize());
    FriendPhoto::addTo(this, info.photoUrl, loom::Vec2(0, -8));
    if (TextBox* name = TextBox::create(90, 50, "popup_txt_005", 20, TEXT_CENTER)) {
        name->setText(StringUtil::getShortName(info.name));
        name->setPosition(0, 73);
        addChild(name, 1);
    }
    inviteButton = SpriteButton::create(ImageManager::getSprite(kInviteButton), true);
    if (inviteButton) {
        inviteButton->setTextBox("popup_txt_003", 24, "common_button_invite", 2, 0, 2);
        inviteButton->setPosition(0, -82);
        inviteButton->onClick = [this](loom::Ref*) { onInviteHandler(); };
        addChild(inviteButton.get(), 1);
    }
    return true;
}

void InviteItem::onInviteHandler() {
    // Nothing in this class enables the button again, so later calls end here.
    if (!inviteButton || !inviteButton->isEnabled()) return;
    inviteButton->setEnabled(false);
    FacebookUtil::getInstance()->fbInviteRequest();
}
