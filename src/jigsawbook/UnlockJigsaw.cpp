/*
 * Runs the purchase of one jigsaw size, from the tap to the server's answer. A tap reaches
 * onBuyHandler, which opens the piece shop when the player holds too few pieces and otherwise goes
 * on to onUnlockRequest. The answer arrives in onRequestCompleted, which merges a granted record
 * into UserInfo before it asks whether the popup is still on screen. unlockPending and shopOpen
 * are the locks that stop a second tap from starting anything while the first is unfinished.
 */
#include "jigsawbook/UnlockJigsaw.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/ReplyReader.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "jigsawbook/JigsawPicture.h"
#include "jigsawbook/JigsawRules.h"
#include "stage/OverlayArt.h"

namespace {

const char* const kPieceIcon = "images/common/icon/icon_puzzle.png";
// The reply leaves the piece count out (or sends this) when the player state must be reloaded.
const int kNoPieceCount = -1;

}  // namespace

UnlockJigsaw* UnlockJigsaw::create(int stage, int step) {
    auto* popup = new (std::nothrow) UnlockJigsaw();
    return loom::finishCreate(popup, popup && popup->initWithParams(stage, step));
}

UnlockJigsaw::~UnlockJigsaw() {
    // The close and unlock buttons hold handlers that capture this popup as a plain pointer, so
    // they must be silenced before it goes.
    OverlayArt::silenceButtons(this);
}

bool UnlockJigsaw::initWithParams(int jigsawStage, int sizeStep) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    if (loom::Sprite* frame = ImageManager::getSprite("images/common/frame/frame_m2.png")) {
        // The popup takes its size from the frame picture; without that picture the content keeps
        // the size it had.
        if (content) content->setContentSize(frame->getContentSize());
        addContent(frame, 0, 0, 0);
    }
    stage = jigsawStage;
    step = sizeStep;
    // The cost must be set before buildCost and buildUnlockButton run, as both write it into their
    // texts.
    cost = JigsawRules::pieceCount(step);
    OverlayArt::addKeyText(this, 360, 50, "popup_title_001", 36, "popup_title_unlock_jigsaw", 0, 167);
    buildPicture();
    buildCost();
    OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x.png", 60, 60), 215, 233,
                          [this] { onClose(); });
    buildOwned();
    buildUnlockButton();
    return true;
}

void UnlockJigsaw::buildPicture() {
    addContent(ImageManager::getSprite("images/popup/puzzle/cbg_unlock.png"), -4, 43, 0);
    addContent(JigsawPicture::create(ImageManager::getSprite("images/popup/puzzle/clip_puzzle.png"), stage),
               -79, 43, 0);
}

void UnlockJigsaw::buildCost() {
    TextBox* costText = TextBox::create(140, 55, "popup_txt_007", 28, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!costText) return;
    costText->setText(StringUtil::getItoS(cost));
    if (loom::Sprite* icon = ImageManager::getSprite(kPieceIcon)) costText->addIcon(icon, 14, true);
    addContent(costText, 83, -8, 0);
}

void UnlockJigsaw::buildOwned() {
    addContent(ImageManager::getSprite("images/popup/puzzle/cbg_current.png"), -3, -163, 0);
    TextBox* label = TextBox::create(158, 55, "popup_txt_007", 28, TEXT_MIDDLE_LEFT, TEXT_OVERFLOW_SHRINK);
    if (label) {
        label->setCode("popup_txt_current_piece");
        addContent(label, -85, -164, 0);
    }
    // Kept in a member, unlike the label beside it, because refreshOwned rewrites the count after
    // a visit to the shop.
    ownedText = TextBox::create(150, 55, "popup_txt_009", 24, TEXT_MIDDLE_RIGHT, TEXT_OVERFLOW_SHRINK);
    if (!ownedText) return;
    if (loom::Sprite* icon = ImageManager::getSprite(kPieceIcon)) ownedText->addIcon(icon, 15, true);
    addContent(ownedText.get(), 78, -164, 0);
    refreshOwned();
}

void UnlockJigsaw::buildUnlockButton() {
    loom::Node* face =
        OverlayArt::stretchedFace("images/common/btn/green_b.png", loom::Rect(20, 20, 105, 37), 230, 57);
    unlockButton = OverlayArt::addButton(this, face, -7, -84, [this] { onBuyHandler(); });
    if (!unlockButton) return;
    unlockButton->addIcon(ImageManager::getSprite(kPieceIcon), 30, 2);
    unlockButton->setTextBox("popup_txt_003", 28, "popup_txt_unlock", 30, 0, 2);
    const std::string format = LanguageManager::getInstace()->getText("popup_txt_unlock");
    // setTextBox first puts the plain text on the button. The caption is then found by tag 0 and
    // rewritten with the cost in the text's placeholder.
    if (auto* caption = dynamic_cast<TextBox*>(unlockButton->getSheetHolder()->getChildByTag(0)))
        caption->setText(StringUtil::fillPlaceholder(format, StringUtil::getItoS(cost)));
}

void UnlockJigsaw::refreshOwned() {
    if (ownedText) ownedText->setText(StringUtil::getStringToPrice(UserInfo::getInstance()->piece));
}

void UnlockJigsaw::onBuyHandler() {
    // One unlock at a time: a tap while the first is on its way would pay a second time.
    if (unlockPending || shopOpen || !isShowing()) return;
    // Holding exactly the cost is enough: with a cost of 25, 24 pieces lead to the shop and 25 to
    // the request.
    if (UserInfo::getInstance()->piece < cost) {
        BasePopup* shop = JigsawBookHooks::createBuyPopup(POPUP_BUY_PUZZLE);
        if (!shop) return;
        // The callback holds a counted reference, so this popup is still alive when the shop
        // closes, even if it has left the screen by then.
        loom::RefPtr<UnlockJigsaw> self(this);
        shop->closeCallback = [self](Result result) { self->onPieceBuyCallback(result); };
        shopOpen = true;
        GameManager::getInstance()->showPopup(shop, false);
        return;
    }
    onUnlockRequest();
}

// The piece count is tested here again because this method is public and can be reached without
// onBuyHandler.
void UnlockJigsaw::onUnlockRequest() {
    // Never spend pieces the player does not hold.
    if (unlockPending || UserInfo::getInstance()->piece < cost) return;
    // Set before the request is sent, so that an answer arriving at once would still find it
    // pending.
    unlockPending = true;
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "puzzle/postPuzzleUnlock",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    // Alive until the answer has been heard, even when the popup has gone meanwhile.
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("step", StringUtil::getItoS(step));
    request->addParams("episode", StringUtil::getItoS(GameConfig::getInstance()->getPuzzleEpisode(stage)));
    NetworkHandler::getInstance()->sendRequest(request);
}

// Closing the shop does not send the unlock, whatever its result: the count is refreshed and the
// player has to tap Unlock again.
void UnlockJigsaw::onPieceBuyCallback(Result) {
    shopOpen = false;
    refreshOwned();
}

void UnlockJigsaw::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    // An answer is taken once; a further one finds nothing pending and is dropped.
    if (!unlockPending) return;
    unlockPending = false;
    // A refusal grants nothing, whatever else the reply holds.
    const bool refused = ReplyReader::isRefusal(ok, reply);
    // A grant is recognised by its jigsaw record: the request went through, it was not refused,
    // and "stage" is an object. The checks run in this order because HasMember may be called on an
    // object only.
    const bool hasRecord =
        ok && !refused && reply.IsObject() && reply.HasMember("stage") && reply["stage"].IsObject();
    // What the server granted is the player's, even when nobody is looking any more.
    if (hasRecord) mergeReply(reply);
    if (!isShowing()) return;
    GameManager* manager = GameManager::getInstance();
    manager->hideProgress();
    // The pieces stay the player's and the popup stays open: the unlock was not bought.
    if (refused) manager->showPopup(NoticePopup::create(POPUP_PAYMENT_CANCEL, "", nullptr), true);
    // A request that went through without bringing a record leaves the popup open for another try.
    // A granted unlock and a failed request (ok is false) both go on to close it.
    if (ok && !hasRecord) return;
    onClose();
}

// The record is stored first and does not depend on the piece count, so an unlock is kept even
// when the count is missing from the reply.
void UnlockJigsaw::mergeReply(const rapidjson::Document& reply) {
    UserInfo* user = UserInfo::getInstance();
    if (const rapidjson::Value* record = JsonUtil::findMember(reply, "stage")) user->setPuzzleStage(*record);
    const int piece = JsonUtil::getInt(reply, "piece", kNoPieceCount);
    // A count below zero is no count the player can hold: ask for the real one.
    if (piece < 0) {
        // The old count stays in place and no "update_userinfo" is sent from here, since there is
        // no new count to show yet.
        GameManager::getInstance()->onLoadUserInfo(1);
        return;
    }
    user->piece = GameRanges::kCount.clampInt(piece);
    // Sent after the count is stored, so that listeners reading UserInfo find the new value.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
}
