/*
 * Shows a notice for an unlocked item or a gift of puzzle pieces and reports to the server when
 * the player accepts. The frame, text and accept button are built once, while the reward picture
 * lives under rewardNode, which each reward drawing empties and fills anew. Accepting sends the
 * item and the invite count a single time; the answer brings the player's items up to date and
 * then closes the popup. The invite drawing shares the same node and adds a button that opens the
 * friend request.
 */
#include "reward/ItemUnlock.h"

#include "core/FacebookUtil.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "reward/RewardArt.h"
#include "stage/IngameItemCount.h"
#include "stage/OverlayArt.h"

namespace {
const float kItemScale = 0.8f;
const loom::Vec2 kItemAt(0, 50);
const loom::Vec2 kBadgeAt(45, 15);
const loom::Vec2 kPiecesAt(0, 53);
const loom::Vec2 kCountAt(60, 8);
// Both are the normal places moved 95 to the left (0 to -95, 45 to -50), so the badge keeps its
// spot on the picture and the right side is free for the invite part.
const loom::Vec2 kInviteItemAt(-95, 50);
const loom::Vec2 kInviteBadgeAt(-50, 15);

loom::Node* placed(loom::Node* node, float x, float y) {
    // Handing the node back lets a caller position it within the addChild call; null passes
    // through untouched.
    if (node) node->setPosition(x, y);
    return node;
}
}  // namespace

ItemUnlock* ItemUnlock::create(int kind) {
    auto* popup = new (std::nothrow) ItemUnlock();
    return loom::finishCreate(popup, popup && popup->initWithParams(kind));
}

bool ItemUnlock::initWithParams(int kind) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    setContentSize(loom::Size2(kWidth, kHeight));
    // Has to be set before addFrame, which chooses the title by it, and before the reward is
    // drawn.
    item = kind;
    // The drawing methods empty this node without checking it, so it must exist before they run,
    // and init fails without it.
    rewardNode = loom::Node::create();
    if (!rewardNode) return false;
    addFrame();
    addContent(rewardNode.get(), 0, 0, 0);
    if (item == ITEM_PUZZLE_PIECE)
        createPuzzlePieces();
    else
        createItemUnlock(kUnlockGift);
    addAcceptButton();
    return true;
}

void ItemUnlock::addFrame() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m.png", 0, -49);
    OverlayArt::addPicture(this, "images/common/cbg/cbg_title2_b.png", 0, 216);
    TextBox* title = OverlayArt::addPlainText(this, 380, 60, "popup_title_001", 50, TEXT_CENTER, "", 0, 220);
    if (title) {
        // Puzzle pieces have a fixed title key; other kinds take the name text of the item itself.
        if (item == ITEM_PUZZLE_PIECE)
            title->setCode("shop_title_piece");
        else
            title->setText(LanguageManager::getInstace()->getItemText(item));
    }
    OverlayArt::addPanel(this, "images/common/cbg/cbg2.png", loom::Rect(38, 38, 4, 4), 322, 108, 0, -83);
    OverlayArt::addKeyText(this, 300, 80, "popup_txt_007", 24, "popup_msg_item_unlock", 0, -83);
}

void ItemUnlock::addAcceptButton() {
    loom::Node* face = OverlayArt::pictureFace("images/common/btn/red_b.png", 216, 57);
    acceptButton = OverlayArt::addButton(this, face, 0, -180, [this] { onAcceptHandler(); });
    if (acceptButton) acceptButton->setTextBox("popup_txt_003", 28, "common_button_accept", 2, 0, 2);
}

void ItemUnlock::createItemUnlock(int count) {
    // Emptying the node first lets the reward be drawn again with another count.
    rewardNode->removeAllChildren();
    const char* path = RewardArt::itemPicture(item);
    // An item with no picture of its own shows the default image instead of leaving a gap.
    if (loom::Sprite* picture = ImageManager::getSprite(path ? path : "images/common/default.png")) {
        picture->setScale(kItemScale);
        picture->setPosition(kItemAt);
        rewardNode->addChild(picture, 0);
    }
    if (IngameItemCount* badge = IngameItemCount::create(count, true, false)) {
        badge->setPosition(kBadgeAt);
        rewardNode->addChild(badge, 1);
    }
}

void ItemUnlock::createPuzzlePieces() {
    rewardNode->removeAllChildren();
    if (loom::Sprite* pieces = ImageManager::getSprite("images/popup/puzzle/icon_puzzle_unlock.png")) {
        pieces->setPosition(kPiecesAt);
        rewardNode->addChild(pieces, 0);
    }
    loom::Sprite* frame = ImageManager::getSprite("images/popup/item/cbg_count.png");
    // The count takes its box size from this frame, so without the frame the number is left out
    // too and only the pieces show.
    if (!frame) return;
    frame->setPosition(kCountAt);
    rewardNode->addChild(frame, 1);
    const loom::Size2 size = frame->getContentSize();
    TextBox* count = TextBox::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                     "stage_txt_003", 29, TEXT_CENTER);
    if (!count) return;
    count->setText(StringUtil::getItoS(kPieceGift));
    count->setPosition(kCountAt);
    // Number and frame share one position, so the order decides what is seen: pieces at 0, frame
    // at 1, number at 2.
    rewardNode->addChild(count, 2);
}

void ItemUnlock::onAcceptHandler() {
    // One report per notice: a second tap must not unlock (or hand out pieces) twice.
    if (acceptSent || isClosing()) return;
    // Nothing in these methods clears the flag again, so a notice gets one attempt, whatever the
    // answer.
    acceptSent = true;
    if (acceptButton) acceptButton->setEnabled(false);
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "postItemUnlock", [this](bool ok, const rapidjson::Document& reply) { onAcceptComplete(ok, reply); },
        true);
    request->setOwner(this);
    request->addParams("item", StringUtil::getItoS(item));
    // The number of friends that onInviteCallback last counted.
    request->addParams("invite", StringUtil::getItoS(invite));
    NetworkHandler::getInstance()->sendRequest(request);
}

void ItemUnlock::onAcceptComplete(bool ok, const rapidjson::Document& reply) {
    // A repeated answer would hide the progress display and close the popup a second time.
    if (answered) return;
    answered = true;
    GameManager* manager = GameManager::getInstance();
    manager->hideProgress();
    if (ok && reply.IsObject()) {
        const rapidjson::Value* items = JsonUtil::findMember(reply, "items");
        // The counts come straight from the reply, so ordinary items need no reload. A reply
        // without an items object leaves them as they were.
        if (items && items->IsObject()) UserInfo::getInstance()->setUserItem(*items);
        // For pieces the whole player state is loaded again as well.
        if (item == ITEM_PUZZLE_PIECE) manager->onLoadUserInfo(1);
    }
    // A failed answer closes the notice too, with the items unchanged.
    onClose();
}

// ------------------------------------------------------------------------------ invite variant

void ItemUnlock::createInviteItemUnlock(int count) {
    // Takes the place of the plain reward; the frame and the accept button lie outside this node
    // and stay.
    rewardNode->removeAllChildren();
    const char* path = RewardArt::itemPicture(item);
    if (loom::Sprite* picture = ImageManager::getSprite(path ? path : "images/common/default.png")) {
        picture->setScale(kItemScale);
        rewardNode->addChild(placed(picture, kInviteItemAt.x, kInviteItemAt.y), 0);
    }
    if (IngameItemCount* badge = IngameItemCount::create(count, true, false))
        rewardNode->addChild(placed(badge, kInviteBadgeAt.x, kInviteBadgeAt.y), 1);
    if (loom::Sprite* times = ImageManager::getSprite("images/popup/item/cbg_x2.png"))
        rewardNode->addChild(placed(times, 58, 53), 0);
    if (TextBox* twice = TextBox::create(40, 35, "popup_txt_002", 30, TEXT_CENTER)) {
        twice->setText("X 2");
        rewardNode->addChild(placed(twice, 29, 76), 1);
    }
    if (TextBox* chance = TextBox::create(80, 35, "popup_txt_007", 24, TEXT_CENTER)) {
        chance->setCode("popup_txt_chance");
        rewardNode->addChild(placed(chance, 100, 73), 1);
    }
    loom::Sprite* face = ImageManager::getSprite("images/common/btn/br_s.png");
    SpriteButton* invite = face ? SpriteButton::create(face, true) : nullptr;
    // The button comes last, so leaving here still keeps the picture, badge and texts drawn above.
    if (!invite) return;
    invite->setTextBox("popup_txt_003", 24, "common_button_invite", 2, 0, 2);
    invite->onClick = [this](loom::Ref*) { onInviteHandler(); };
    // As a child of rewardNode the button goes away with the rest at the next drawing.
    rewardNode->addChild(placed(invite, 72, 29), 1);
}

void ItemUnlock::onInviteHandler() {
    FacebookUtil::getInstance()->fbInviteRequest();
}

void ItemUnlock::onInviteCallback() {
    // Stored for the accept report: with three friends in the list, accepting sends invite as 3.
    invite = static_cast<int>(invitedFriends.size());
    createInviteItemUnlock(kInviteGift);
}
