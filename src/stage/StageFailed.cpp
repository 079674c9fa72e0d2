/*
 * Builds the result card of a failed stage, reports the failure and offers a retry of the step
 * that was lost. initWithParams notes the step and builds the card, and the first onEnter sends
 * the report. Once onRequestCompleted has taken the answer, the retry button works and puts stage,
 * step and wand count into result for whoever opened the card.
 */
#include "stage/StageFailed.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "stage/OverlayArt.h"
#include "stage/StageInfo.h"
#include "stage/StageResultRules.h"

StageFailed* StageFailed::create(int stage, int failType) {
    auto* popup = new (std::nothrow) StageFailed();
    return loom::finishCreate(popup, popup && popup->initWithParams(stage, failType));
}

bool StageFailed::initWithParams(int stageNumber, int reason) {
    if (!StagePopup::init()) return false;
    stage = stageNumber;
    // Holds this placeholder until onRequestCompleted replaces it with the player's brush count.
    wandCount = kWandsUntilAnswered;
    failType = reason;
    // Must come before addCard, which marks the tiles by playedStep. The copy also serves the
    // report and the retry if stageInfo is gone by then.
    if (const StageInfo* info = GameManager::stageInfo.get()) playedStep = info->step;
    addBg();
    addCard();
    SoundManager::getInstance()->playSound("sound/stage/stage_failed.mp3", false);
    return true;
}

void StageFailed::addCard() {
    addCardMessage("popup_msg_stage_failed", 400, -118);
    addCharacter("images/common/avatar/cry.png", -118, -150);
    // The speech bubble with the wand it is about.
    addPicture("images/popup/stage/cbg_talkbox.png", -214, 62);
    addPicture("images/popup/stage/icon_failed_wand.png", -217, 79);
    // k counts from 0 and steps from 1, hence k + 1. The flag is true for a step that is not done.
    for (int k = 0; k < 4; ++k) addStepTile(k, !StageResultRules::stepDone(k + 1, playedStep));
    // The answer word stays hidden behind a question mark, as the stage is still unsolved.
    addAnswer("?");
    if (const StageInfo* info = GameManager::stageInfo.get()) addStepPreviews(info->stepResults);
    loom::Node* face =
        OverlayArt::stretchedFace("images/common/btn/red_big.png", loom::Rect(20, 20, 50, 109), 180, 70);
    retryButton =
        addActionButton(face, "common_button_retry", 2, 0, 2, -135, -226, [this] { onRetryHandler(); });
}

void StageFailed::addPicture(const char* path, float x, float y) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setPosition(x, y);
    frameLayer->addChild(picture);
}

void StageFailed::onEnter() {
    StagePopup::onEnter();
    // The failure is reported once, however often the card enters.
    if (reported || isClosing()) return;
    // Set before the request goes out, so that entering again while it is under way sends no
    // second report.
    reported = true;
    GameManager::getInstance()->showProgress(true);
    reportFailure();
}

void StageFailed::reportFailure() {
    const StageInfo* info = GameManager::stageInfo.get();
    NetworkRequest* request = NetworkRequest::create(
        "stage/postStageFailed",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("episode", StringUtil::getItoS(GameConfig::getInstance()->getStageToEpisode(stage)));
    request->addParams("step", StringUtil::getItoS(info ? info->step : playedStep));
    request->addParams("playtime", StringUtil::getItoS(info ? info->playTime : 0));
    request->addParams("playidx", info ? info->playIdx : "");
    request->addParams("failedtype", StringUtil::getItoS(failType));
    NetworkHandler::getInstance()->sendRequest(request);
}

void StageFailed::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    if (answered) return;
    answered = true;
    // Read only now, after the server has answered, and before the isShowing check, so the count
    // is taken even if the card has gone.
    wandCount = UserInfo::getInstance()->brush;
    if (!isShowing()) return;
    GameManager::getInstance()->hideProgress();
    if (ok)
        showOnlineRanking(reply);
    else
        showOfflineRanking();
    // The button is enabled after a failed request too, so a player without a connection can still
    // retry.
    if (retryButton) retryButton->setEnabled(true);
}

void StageFailed::onRetryHandler() {
    if (!answered || !isShowing()) return;
    result.wandCount = wandCount;
    result.stage = stage;
    // Carrying the step is what lets StageCourse::afterResult load the same step again on the kept
    // data; a step below 1 would start the stage afresh. All of result must be filled before
    // onClose.
    result.step = playedStep;
    onClose();
}
