/*
 * Runs the daily stamp popup as two server exchanges in a fixed order. Opening it builds the cards
 * with the receive button disabled and asks which day is due; a valid day marks the cards and
 * enables the button, and anything else closes the popup. Tapping the button sends the claim, and
 * its answer closes the popup whatever the result, reloading the player state first when the claim
 * was accepted. Four flags (asked, dayAnswered, claimSent, claimAnswered) let each step happen
 * once, and each request shows the progress display that its answer hides.
 */
#include "reward/DailyStamp.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/ReplyReader.h"
#include "engine/nodes/Sprite.h"
#include "foundation/JsonUtil.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "reward/DailyStampItem.h"
#include "reward/DailyStampRules.h"
#include "stage/OverlayArt.h"

namespace {
const int kMascotWidth = 165;
const int kMascotHeight = 342;
// Above today's card, which is raised to order 1.
const int kMascotOrder = 2;
// Today's card lies over its neighbours.
const int kTodayOrder = 1;
}  // namespace

DailyStamp* DailyStamp::create() {
    auto* popup = new (std::nothrow) DailyStamp();
    return loom::finishCreate(popup, popup && popup->init());
}

bool DailyStamp::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    addFrame();
    addReceiveButton();
    addCards();
    addAvatar();
    return true;
}

void DailyStamp::addFrame() {
    OverlayArt::addPicture(this, "images/popup/daily/cbg.png", 0, -6);
    OverlayArt::addPicture(this, "images/popup/daily/cbg_title.png", 1, 250);
    OverlayArt::addKeyText(this, 380, 50, "popup_title_001", 40, "popup_title_dailystamp", 3, 248);
    messageText = OverlayArt::addKeyText(this, 450, 80, "popup_txt_005", 30, "popup_msg_dailystamp", 0, 158);
}

void DailyStamp::addReceiveButton() {
    loom::Node* face = OverlayArt::pictureFace("images/common/btn/red_b.png", 216, 57);
    receiveButton = OverlayArt::addButton(this, face, 0, -195, [this] { onReceiveHandler(); });
    if (!receiveButton) return;
    receiveButton->setTextBox("popup_txt_003", 28, "common_button_receive", 2, 0, 2);
    // Nothing to claim until the server has said which day is due.
    receiveButton->setEnabled(false);
}

void DailyStamp::addCards() {
    for (int index = 0; index < DailyStampRules::kCardCount; ++index) {
        // Cards are numbered from 1, while positions and looks go by an index from 0.
        DailyStampItem* card = DailyStampItem::create(index + 1);
        if (!card) continue;
        const loom::Vec2 at = DailyStampRules::cardPosition(index);
        addContent(card, static_cast<int>(at.x), static_cast<int>(at.y), 0);
        cards.emplace_back(card);
    }
}

void DailyStamp::addAvatar() {
    loom::Sprite* mascot =
        OverlayArt::addPicture(this, "images/common/avatar/happy.png", 0, 0, kMascotWidth, kMascotHeight);
    if (!mascot) return;
    mascot->setLocalZOrder(kMascotOrder);
    // Kept so that updateResize can move the mascot when the orientation changes.
    avatar = mascot;
    avatar->setPosition(DailyStampRules::mascotPosition(GameConfig::getInstance()->isLandscape()));
}

void DailyStamp::onEnter() {
    BasePopup::onEnter();
    // Entering again (the scene coming back) asks nothing more.
    if (asked || isClosing()) return;
    // Set before sending, so entering again while the answer is still on its way does not ask
    // twice.
    asked = true;
    sendDayRequest();
}

void DailyStamp::sendDayRequest() {
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "getDailyStamp",
        [this](bool ok, const rapidjson::Document& reply) { onDailyRequestCompleted(ok, reply); }, false);
    // The popup stays alive until its answer has been heard, even when it closed meanwhile.
    request->setOwner(this);
    // Without a connection there is no day to show: the popup closes and the map goes on.
    request->hearsOffline = true;
    NetworkHandler::getInstance()->sendRequest(request);
}

void DailyStamp::onDailyRequestCompleted(bool ok, const rapidjson::Document& reply) {
    // A repeated answer stops here, before it could hide a progress display that belongs to the
    // claim.
    if (dayAnswered) return;
    dayAnswered = true;
    GameManager::getInstance()->hideProgress();
    // Checked only after the progress display is hidden, because a popup that is already closing
    // must still take it down.
    if (isClosing()) return;
    // A reply without "packet_status" counts as a success, since the default is 0.
    const bool answered = ok && reply.IsObject() && JsonUtil::getInt(reply, "packet_status", 0) == 0;
    // A failed or refused request gives day 0, as does a reply without "daily", so every failure
    // goes through the same isDueDay check below.
    const int day = answered ? JsonUtil::getInt(reply, "daily", 0, GameRanges::kCount) : 0;
    if (!DailyStampRules::isDueDay(day)) {
        onClose();
        return;
    }
    showDueDay(day);
    if (receiveButton) receiveButton->setEnabled(true);
}

void DailyStamp::showDueDay(int day) {
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        const DailyStampRules::Look look = DailyStampRules::lookOf(index, day);
        // Cards with the default look keep the state they were created in.
        if (look == DailyStampRules::LOOK_DEFAULT) continue;
        cards[index]->onUpdate(look);
        if (look == DailyStampRules::LOOK_TODAY) cards[index]->setLocalZOrder(kTodayOrder);
    }
    if (DailyStampRules::isLastDay(day) && messageText) messageText->setCode("popup_msg_dailystamp_last");
}

void DailyStamp::onReceiveHandler() {
    // One claim per popup: a second tap while the first is on its way must not stamp twice.
    if (!dayAnswered || claimSent || isClosing()) return;
    claimSent = true;
    // The button is not enabled again: the answer closes the popup, so a failed claim cannot be
    // retried from here.
    if (receiveButton) receiveButton->setEnabled(false);
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "postDailyStamp",
        [this](bool ok, const rapidjson::Document& reply) { onDailyReceiveRequestCompleted(ok, reply); },
        false);
    request->setOwner(this);
    request->hearsOffline = true;
    request->addParams("ver", "2");
    NetworkHandler::getInstance()->sendRequest(request);
}

void DailyStamp::onDailyReceiveRequestCompleted(bool ok, const rapidjson::Document& reply) {
    if (claimAnswered) return;
    // Set before the work below, so a second answer can neither reload the player state nor close
    // the popup again.
    claimAnswered = true;
    GameManager* manager = GameManager::getInstance();
    manager->hideProgress();
    // The reward reaches the counters through the reloaded state, also when the popup has gone;
    // a claim the server refused brought none.
    if (ok && !ReplyReader::isRefusal(ok, reply)) manager->onLoadUserInfo(1);
    onClose();
}

// The mascot's place depends on the orientation, so it is worked out again after the base popup
// has adjusted itself; the cards keep their places within the popup.
void DailyStamp::updateResize() {
    BasePopup::updateResize();
    if (avatar)
        avatar->setPosition(DailyStampRules::mascotPosition(GameConfig::getInstance()->isLandscape()));
}
