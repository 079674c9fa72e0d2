/*
 * Takes a gift popup through two exchanges with the server, one that fetches the gift and one that
 * claims it. Entering sends the fetch that suits the popup's type; an answer without a gift to
 * show closes the popup, and otherwise the content is built and the button bound to the matching
 * claim. A granted claim leaves a reload of the player state owed, which is made at once, after
 * the flight or on closing, whichever comes first. One flag per step keeps the fetch, its answer,
 * the claim and its answer from being handled twice.
 */
#include "reward/ItemGift.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "reward/GiftFlight.h"
#include "reward/RewardArt.h"
#include "stage/IngameItemCount.h"
#include "stage/OverlayArt.h"

namespace {
const int kContentOffset = 15;
const int kSadGiftType = 2;
// The same point as kStartX and kStartY in GiftFlight.cpp. If only one pair changes, the flying
// picture no longer leaves from the reward shown.
const int kRewardX = 96;
const int kRewardY = 105;
const int kMascotX = -131;
const int kMascotY = 68;
const float kItemScale = 0.7f;
const float kIconScale = 0.6f;
const loom::Vec2 kBadgeAt(40, -30);

loom::Sprite* scaledSprite(const char* path, float scale) {
    // A null path gives a null sprite, so the result of a picture lookup can be passed straight
    // in.
    loom::Sprite* sprite = path ? ImageManager::getSprite(path) : nullptr;
    if (sprite) sprite->setScale(scale);
    return sprite;
}

}  // namespace

ItemGift* ItemGift::create(POPUP_TYPE type, const std::string& index) {
    auto* popup = new (std::nothrow) ItemGift();
    return loom::finishCreate(popup, popup && popup->initWithParams(type, index));
}

bool ItemGift::initWithParams(POPUP_TYPE type, const std::string& index) {
    if (!BasePopup::init(kContentOffset, true, TWEEN_DROP, 0.4f, false)) return false;
    // The index and type are only stored here; the fetch waits for onEnter.
    giftIdx = index;
    popupType = type;
    setContentSize(loom::Size2(kWidth, kHeight));
    return true;
}

void ItemGift::onEnter() {
    BasePopup::onEnter();
    // A node can enter the scene more than once; asked keeps a later entry from fetching the gift
    // again.
    if (asked || isClosing()) return;
    asked = true;
    if (popupType == POPUP_WELCOME_BACK)
        requestWelcomeBack();
    else if (popupType == POPUP_ADMIN_GIFT)
        requestAdminGift();
    else
        onClose();
}

// ---------------------------------------------------------------------------------- fetching

void ItemGift::requestAdminGift() {
    // The matching hideProgress is in takeGiftAnswer, which both fetch handlers call first.
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "getAdminGift", [this](bool ok, const rapidjson::Document& reply) { createAdminGift(ok, reply); },
        false);
    request->setOwner(this);
    // Without a connection the gift cannot come: the popup closes and the map goes on.
    request->hearsOffline = true;
    request->addParams("giftidx", giftIdx);
    NetworkHandler::getInstance()->sendRequest(request);
}

void ItemGift::requestWelcomeBack() {
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "getWelcomebackGift",
        [this](bool ok, const rapidjson::Document& reply) { createWelcomeBack(ok, reply); }, false);
    request->setOwner(this);
    // As with the operator gift, a lost connection has to reach the handler, which then takes the
    // progress display down and closes the popup.
    request->hearsOffline = true;
    NetworkHandler::getInstance()->sendRequest(request);
}

const rapidjson::Value* ItemGift::shownGift(bool ok, const rapidjson::Document& reply) {
    // A missing packet_status reads as 0 and so counts as success. The pointer returned below
    // reaches into reply and must not be kept after the handler ends.
    if (!ok || !reply.IsObject() || JsonUtil::getInt(reply, "packet_status", 0) != 0) return nullptr;
    const rapidjson::Value* gift = JsonUtil::findMember(reply, "gift");
    return gift && gift->IsObject() ? gift : nullptr;
}

bool ItemGift::takeGiftAnswer() {
    // True is returned just for the first answer, and then only while the popup is open. The
    // progress display is hidden even for a closing popup, since the request put it up.
    if (giftAnswered) return false;
    giftAnswered = true;
    GameManager::getInstance()->hideProgress();
    return !isClosing();
}

void ItemGift::createAdminGift(bool ok, const rapidjson::Document& reply) {
    if (!takeGiftAnswer()) return;
    const rapidjson::Value* gift = shownGift(ok, reply);
    if (!gift) {
        onClose();
        return;
    }
    // This makes the title, description and button that the following lines fill in, so it has to
    // come first.
    createContent();
    // Type 2 gets the sad mascot; a missing type reads as 0 and gets the happy one.
    addMascot(JsonUtil::getInt(*gift, "type", 0) == kSadGiftType ? "images/popup/item/avatar_sad.png"
                                                                 : "images/popup/item/avatar_happy.png");
    if (titleText) titleText->setText(JsonUtil::getStr(*gift, "title", ""));
    if (descriptionText) descriptionText->setCode(JsonUtil::getStr(*gift, "description", ""));
    addReward(*gift);
    if (receiveButton) {
        // The button was made disabled and without a handler, so it gets its claim before it is
        // enabled.
        receiveButton->onClick = [this](loom::Ref*) { onReceiveAdminGift(); };
        receiveButton->setEnabled(true);
    }
}

void ItemGift::createWelcomeBack(bool ok, const rapidjson::Document& reply) {
    if (!takeGiftAnswer()) return;
    const rapidjson::Value* gift = shownGift(ok, reply);
    if (!gift) {
        onClose();
        return;
    }
    createContent();
    // Title and description are fixed text keys here; the reply supplies only the reward.
    if (titleText) titleText->setCode("popup_title_welcome");
    if (descriptionText) descriptionText->setCode("popup_msg_welcome");
    addMascot("images/popup/item/avatar_happy2.png");
    addReward(*gift);
    if (receiveButton) {
        receiveButton->onClick = [this](loom::Ref*) { onReceiveWelcomeGift(); };
        receiveButton->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------------- showing

void ItemGift::createContent() {
    OverlayArt::addPicture(this, "images/common/frame/frame_big.png", 0, -22, kWidth, kHeight);
    OverlayArt::addPicture(this, "images/popup/item/cbg_title.png", 0, 262);
    titleText = OverlayArt::addPlainText(this, 265, 55, "popup_title_001", 40, TEXT_CENTER, "", 0, 274);
    descriptionText = OverlayArt::addPlainText(this, 440, 120, "popup_txt_005", 20, TEXT_CENTER, "", 0, -115);
    OverlayArt::addPicture(this, "images/popup/item/cbg_content.png", -7, 75);
    loom::Node* face = OverlayArt::pictureFace("images/common/btn/red_b.png", 216, 57);
    receiveButton = OverlayArt::addButton(this, face, 1, -202, nullptr);
    if (!receiveButton) return;
    receiveButton->setTextBox("popup_txt_003", 28, "common_button_receive", 2, 0, 2);
    // Enabled again by the create method that called this, once the claim is bound.
    receiveButton->setEnabled(false);
}

void ItemGift::addMascot(const char* path) {
    OverlayArt::addPicture(this, path, kMascotX, kMascotY);
}

void ItemGift::addReward(const rapidjson::Value& gift) {
    // Missing fields read as 0, and category 0 has no picture, so such a gift shows an empty
    // holder.
    loom::Node* reward =
        getItem(JsonUtil::getInt(gift, "category", 0), JsonUtil::getInt(gift, "subcategory", 0),
                JsonUtil::getInt(gift, "amount", 0, GameRanges::kCount));
    if (!reward) return;
    reward->setName(kRewardName);
    addContent(reward, kRewardX, kRewardY, 0);
}

loom::Node* ItemGift::getItem(int category, int subcategory, int amount) {
    // An unknown category still returns a holder, just an empty one. The amount is shown for
    // category 5 alone.
    loom::Node* holder = loom::Node::create();
    if (!holder) return nullptr;
    loom::Sprite* picture = nullptr;
    switch (category) {
        case 3:
        case 9:
            picture = scaledSprite(RewardArt::kUnlimitedWandPicture, 1.0f);
            break;
        case 4:
            picture = scaledSprite(RewardArt::kCoinPicture, kIconScale);
            break;
        case 5:
            picture = scaledSprite(RewardArt::itemPicture(subcategory), kItemScale);
            // Order 1 keeps the badge over the picture, although the picture is added later, after
            // the switch.
            if (IngameItemCount* badge = IngameItemCount::create(amount, true, false)) {
                badge->setPosition(kBadgeAt);
                holder->addChild(badge, 1);
            }
            break;
        case 6:
            picture = scaledSprite(RewardArt::kPiecePicture, kIconScale);
            break;
        default:
            break;
    }
    if (picture) holder->addChild(picture, 0);
    return holder;
}

// ---------------------------------------------------------------------------------- claiming

void ItemGift::onReceiveAdminGift() {
    // The operator gift's claim carries the gift index, as its fetch did; the welcome-back claim
    // is sent without one.
    sendClaim("postAdminGift", true);
}

void ItemGift::onReceiveWelcomeGift() {
    sendClaim("postWelcomebackGift", false);
}

void ItemGift::sendClaim(const char* command, bool withIndex) {
    // One claim per popup: a second tap while the first is on its way must not claim twice.
    if (!giftAnswered || claimSent || isClosing()) return;
    claimSent = true;
    // The disabled button shows that the tap was taken; claimSent is what stops a repeat, also
    // when a receive method is called directly.
    if (receiveButton) receiveButton->setEnabled(false);
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        command, [this](bool ok, const rapidjson::Document& reply) { onReceiveCompleted(ok, reply); }, false);
    request->setOwner(this);
    request->hearsOffline = true;
    if (withIndex) request->addParams("giftidx", giftIdx);
    NetworkHandler::getInstance()->sendRequest(request);
}

void ItemGift::onReceiveCompleted(bool ok, const rapidjson::Document& reply) {
    // A second answer would hide the progress display again and could start a second flight.
    if (claimAnswered) return;
    claimAnswered = true;
    GameManager::getInstance()->hideProgress();
    if (!ok || !reply.IsObject() || JsonUtil::getInt(reply, "packet_status", 0) != 0) {
        // reloadOwed is still false here, so closing after a refused claim reloads nothing.
        onClose();
        return;
    }
    // Set before the ways part below, so that each of them, and an early close, finds the reload
    // owed.
    reloadOwed = true;
    // The category of the claim's reply decides about the flight, not the one fetched earlier.
    const int category = JsonUtil::getInt(reply, "category", 0);
    // A popup already closing shows no flight; the reload is still owed.
    if (isClosing() || !GiftFlight::flies(category)) {
        // This settles the debt, so the call inside onClose finds the flag cleared and does
        // nothing.
        reloadPlayerState();
        onClose();
        return;
    }
    flyToCounter(category);
}

void ItemGift::flyToCounter(int category) {
    // Only categories 4 and 6 pass the flies check before this call, so whatever is not 4 is
    // pieces.
    const char* path = category == 4 ? RewardArt::kCoinPicture : RewardArt::kPiecePicture;
    loom::Sprite* flyer = scaledSprite(path, GiftFlight::kPictureScale);
    if (!flyer) {
        // With no picture to fly, the ending that would follow the flight runs at once.
        onMoveComplete();
        return;
    }
    const GameConfig* config = GameConfig::getInstance();
    const GiftFlight::Path flight =
        GiftFlight::pathFor(category, config->contentWidth, config->contentHeight);
    flyer->setName(kFlightName);
    addContent(flyer, static_cast<int>(flight.start.x), static_cast<int>(flight.start.y), 2);
    loom::BezierConfig bezier;
    bezier.controlPoint1 = flight.control1;
    bezier.controlPoint2 = flight.control2;
    bezier.endPosition = flight.end;
    // Moving and shrinking run side by side for one second, the scale going from 0.6 to 0.6 * 0.5
    // = 0.3. Only then does the call close the popup, and the flyer is removed last.
    flyer->runAction(loom::Sequence::create(
        loom::Spawn::create(loom::BezierTo::create(GiftFlight::kSeconds, bezier),
                            loom::ScaleBy::create(GiftFlight::kSeconds, GiftFlight::kScaleBy)),
        loom::Call::create([this] { onMoveComplete(); }), loom::RemoveSelf::create()));
}

void ItemGift::onMoveComplete() {
    reloadPlayerState();
    onClose();
}

void ItemGift::reloadPlayerState() {
    if (!reloadOwed) return;
    // Cleared before the load starts, so however many of the closing paths come through here, one
    // granted claim causes one reload.
    reloadOwed = false;
    GameManager::getInstance()->onLoadUserInfo(1);
}

void ItemGift::onClose() {
    // Closed during the flight (the back key): the granted gift still reaches the counters.
    reloadPlayerState();
    BasePopup::onClose();
}
