#include "desktop/HeadlessPopupPlay.h"

#include "core/NoticePopup.h"
#include "desktop/HeadlessJigsawPlay.h"
#include "desktop/PlayerEyes.h"
#include "foundation/SpriteButton.h"
#include "jigsawbook/CompletePuzzle.h"
#include "jigsawbook/JigsawPuzzle.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "reward/DailyStamp.h"
#include "reward/ItemGift.h"
#include "reward/ItemUnlock.h"
#include "reward/RatePopup.h"
#include "shop/LanguagePopup.h"
#include "shop/OutOfPopup.h"
#include "stage/StageClear.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageStart.h"
#include "stage/StepClear.h"

namespace {

const char* const kCloseButtons[] = {"images/common/btn/btn_x.png", "images/common/btn/btn_x2.png"};

}  // namespace

bool HeadlessPopupPlay::answer(BasePopup* popup) {
    if (!popup || !popup->isPopupReady() || popup->isClosing()) return false;
    // The banners of a cleared step and stage go by themselves.
    if (dynamic_cast<StepClear*>(popup) || dynamic_cast<StageClear*>(popup)) return false;
    if (auto* book = dynamic_cast<JigsawPuzzle*>(popup)) return jigsaw_.answerBook(book);
    if (auto* unlock = dynamic_cast<UnlockJigsaw*>(popup))
        return jigsaw_.answerUnlock(unlock) || closeOrGoBack(popup);
    if (answerStageCards(popup) || answerMapPopups(popup)) return true;
    if (dynamic_cast<NoticePopup*>(popup)) return answerNotice(popup);
    return closeOrGoBack(popup);
}

bool HeadlessPopupPlay::press(loom::Node* button, const std::string& what, const std::string& name) {
    auto* spriteButton = dynamic_cast<SpriteButton*>(button);
    if (!PlayerEyes::canPress(spriteButton)) return false;
    tell_.say("The player " + what + ".", name);
    finger_.tap(spriteButton);
    return true;
}

// The cards wait with their buttons off until the server or the local store has answered; the
// player waits with them.
bool HeadlessPopupPlay::answerStageCards(BasePopup* popup) {
    if (auto* card = dynamic_cast<StageStart*>(popup)) {
        SpriteButton* play = card->getPlayButton();
        if (!PlayerEyes::canPress(play)) return true;
        tell_.say("The player taps Play on the card of stage " + std::to_string(card->stage) + ".",
                  "stage-card-" + std::to_string(card->stage));
        finger_.tap(play);
        return true;
    }
    if (auto* cleared = dynamic_cast<StageComplete*>(popup)) {
        SpriteButton* next = cleared->getNextButton();
        if (!cleared->hasAnswer() || !PlayerEyes::canPress(next)) return true;
        ++stagesCleared_;
        tell_.say("Stage " + std::to_string(cleared->stage) + " is cleared; the player taps " +
                      PlayerEyes::captionOf(next) + ".",
                  "result-card-cleared-" + std::to_string(cleared->stage));
        finger_.tap(next);
        return true;
    }
    if (auto* failed = dynamic_cast<StageFailed*>(popup)) {
        SpriteButton* retry = failed->getRetryButton();
        if (!PlayerEyes::canPress(retry)) return true;
        tell_.say("Stage " + std::to_string(failed->stage) + " is failed; the player taps Retry.",
                  "result-card-failed-" + std::to_string(failed->stage));
        finger_.tap(retry);
        return true;
    }
    return false;
}

bool HeadlessPopupPlay::answerMapPopups(BasePopup* popup) {
    if (auto* choice = dynamic_cast<LanguagePopup*>(popup))
        return press(choice->getContent()->getChildByTag(LanguagePopup::kCloseButtonTag),
                     "keeps the language", "language-choice");
    if (auto* notice = dynamic_cast<ItemUnlock*>(popup))
        return takeReward(popup, notice->getAcceptButton(), "accepts the unlock notice",
                          "item-unlock-accepted");
    if (auto* gift = dynamic_cast<ItemGift*>(popup))
        return takeReward(popup, gift->getReceiveButton(), "receives the gift", "gift-received");
    if (auto* stamp = dynamic_cast<DailyStamp*>(popup))
        return takeReward(popup, stamp->getReceiveButton(), "receives the daily stamp",
                          "daily-stamp-received");
    if (auto* rate = dynamic_cast<RatePopup*>(popup))
        return press(rate->getLaterButton(), "answers Later to the rating", "rating-later");
    if (auto* offer = dynamic_cast<OutOfPopup*>(popup); offer && offer->getPopupType() == POPUP_OUT_OF_WAND)
        return press(offer->getWatchButton(), "watches a video for a wand", "wand-video") ||
               closeOrGoBack(popup);
    if (auto* done = dynamic_cast<CompletePuzzle*>(popup)) {
        // The completion is on record once the answer came: Share is on.
        if (!PlayerEyes::canPress(done->getShareButton())) return true;
        return closeOrGoBack(popup);
    }
    return false;
}

// A reward's button is off until the server or the local store has answered (the gift may not
// even be drawn yet): the player waits for it, takes the reward once, and leaves the popup to its
// claim and its flight to the counters, after which it closes by itself.
bool HeadlessPopupPlay::takeReward(BasePopup* popup, SpriteButton* button, const std::string& what,
                                   const std::string& name) {
    if (popup != rewardTaken_.get() && press(button, what, name)) rewardTaken_ = popup;
    return true;
}

bool HeadlessPopupPlay::answerNotice(BasePopup* popup) {
    auto* notice = static_cast<NoticePopup*>(popup);
    if (press(notice->getCloseButton(), "closes the notice", "notice-closed")) return true;
    // A lost connection is tried again; the other notices without a close button go by themselves.
    const POPUP_TYPE kind = notice->getPopupType();
    if (kind == POPUP_LOST_CONNECT || kind == POPUP_LOST_INTERNET)
        return press(notice->getActionButton(), "tries the connection again", "connection-retried");
    return false;
}

bool HeadlessPopupPlay::closeOrGoBack(BasePopup* popup) {
    for (const char* picture : kCloseButtons)
        if (SpriteButton* close = PlayerEyes::buttonWithPicture(popup->getContent(), picture))
            if (press(close, std::string("closes the ") + popup->typeName(), "")) return true;
    if (!popup->isBackClosable()) return false;
    tell_.say(std::string("The player presses the back key on the ") + popup->typeName() + ".");
    finger_.pressBack();
    return true;
}
