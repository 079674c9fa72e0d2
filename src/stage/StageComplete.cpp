/*
 * Builds the result card of a cleared stage, reports the clear to the server and prepares what the
 * map shows next. initWithParams builds the card, and the first onEnter sends the report. The
 * answer enters onRequestCompleted, which leaves the map notes, shows a ranking, raises bestStage
 * and gives the wand back, in that order. The button handlers do nothing until the answer has
 * come, because the way to the map depends on what it leaves behind. The map notes are static
 * fields of EpisodeMain, so they outlive the card.
 */
#include "stage/StageComplete.h"

#include <algorithm>

#include "core/AdsUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/LoginUtil.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Settings.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/SpriteButton.h"
#include "foundation/StoredNumber.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "stage/OverlayArt.h"
#include "stage/StageInfo.h"
#include "stage/StageResultRules.h"

namespace {

const char* const kStartsCountedKey = "stage_interstitial";
const char* const kInterstitialStageKey = "play_stage_interstitial";
// A button whose picture is missing altogether still takes taps.
const int kSpareWidth = 150;
const int kSpareHeight = 70;

int lastStageOfCurrentEpisode() {
    return GameConfig::getInstance()->getLastStage(UserInfo::getInstance()->getCurrentEpisode());
}

}  // namespace

StageComplete* StageComplete::create(int stage) {
    auto* popup = new (std::nothrow) StageComplete();
    return loom::finishCreate(popup, popup && popup->initWithParams(stage));
}

bool StageComplete::initWithParams(int stageNumber) {
    if (!StagePopup::init()) return false;
    // Set before addCard, which looks up the answer word and the first button's caption by stage.
    stage = stageNumber;
    clearedBefore = UserInfo::getInstance()->getStageCount(stage) > 0;
    addBg();
    addCard();
    return true;
}

void StageComplete::addCard() {
    addCardMessage("popup_msg_stage_complete", 400, -118);
    addCharacter("images/common/avatar/happy.png", -119, -67);
    // Every tile gets false here, while StageFailed passes true for the steps that are not done.
    for (int k = 0; k < 4; ++k) addStepTile(k, false);
    answerText = addAnswer(GameConfig::getInstance()->getStageAnswer(stage));
    // stageInfo may be empty; the card then has no step previews and shows a play time of 0
    // seconds.
    const StageInfo* info = GameManager::stageInfo.get();
    if (info) addStepPreviews(info->stepResults);
    addPlayTime(info ? info->playTime : 0);
    addButtons();
}

void StageComplete::addPlayTime(int seconds) {
    // A missing clock picture costs only the picture; the time is still written.
    if (loom::Sprite* clock = ImageManager::getSprite("images/popup/puzzle/cbg_time.png")) {
        clock->setPosition(-241, -139);
        frameLayer->addChild(clock);
    }
    TextBox* time = TextBox::create(100, 45, "common_txt_001", 28, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!time) return;
    time->setText(StringUtil::getSecondToTimeString(seconds, true, false));
    time->setPosition(-227, -144);
    frameLayer->addChild(time);
}

void StageComplete::addButtons() {
    // The caption counts the best stage from before this clear.
    const std::string firstKey = StageResultRules::firstButtonKey(stage, lastStageOfCurrentEpisode(),
                                                                  UserInfo::getInstance()->bestStage);
    nextButton =
        addActionButton(OverlayArt::pictureFace("images/common/btn/red_big.png", kSpareWidth, kSpareHeight),
                        firstKey, 2, 0, 2, -246, -226, [this] { onNextHandler(); });
    shareButton =
        addActionButton(OverlayArt::pictureFace("images/common/btn/blue_big.png", kSpareWidth, kSpareHeight),
                        "common_button_share", 2, 0, 2, -88, -226, [this] { onShareHandler(); });
    retryButton = addActionButton(
        OverlayArt::pictureFace("images/popup/stage/btn_retry.png", kSpareWidth, kSpareHeight),
        "common_button_retry", 0, 15, 2, 34, -226, [this] { onRetryHandler(); });
}

void StageComplete::addButton() {
    // A button that could not be made is null and is skipped. The handlers check answered
    // themselves, so enabling is not their only guard.
    for (SpriteButton* button : {nextButton.get(), shareButton.get(), retryButton.get()})
        if (button) button->setEnabled(true);
}

// ---------------------------------------------------------------------------------- entering

void StageComplete::onEnter() {
    StagePopup::onEnter();
    // The clear is reported once, however often the card enters.
    if (reported || isClosing()) return;
    reported = true;
    playInterstitialWhenDue();
    // Shown before the request goes out, so that even an answer that came at once would find it
    // there to hide.
    GameManager::getInstance()->showProgress(true);
    reportClear();
}

void StageComplete::playInterstitialWhenDue() {
    loom::Settings* settings = loom::Settings::getInstance();
    const int startsCounted = StoredNumber::read(kStartsCountedKey, 0, GameRanges::kCount);
    const int lastStage = StoredNumber::read(kInterstitialStageKey, 0, GameRanges::kStage);
    if (!StageResultRules::interstitialDue(startsCounted, lastStage, stage)) return;
    // The count goes back to 0 and the stage is noted before asking whether a video can play, so
    // the turn is used up even when none can.
    settings->setInt(kStartsCountedKey, 0);
    settings->setInt(kInterstitialStageKey, stage);
    settings->flush();
    AdsUtil* ads = AdsUtil::getInstance();
    if (ads->canPlayStageInterstitial())
        ads->showVideo(AdsUtil::kStageInterstitial, AdsUtil::VideoCallback());
}

void StageComplete::reportClear() {
    const StageInfo* info = GameManager::stageInfo.get();
    // Kept in a field so that the report and noteForTheMap judge the same number, whatever happens
    // to stageInfo while the request is under way.
    piecesFound = info ? info->pieceCount : 0;
    NetworkRequest* request = NetworkRequest::create(
        "stage/postStageCompleted",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("episode", StringUtil::getItoS(GameConfig::getInstance()->getStageToEpisode(stage)));
    request->addParams("step", StringUtil::getItoS(info ? info->step : 0));
    request->addParams("playtime", StringUtil::getItoS(info ? info->playTime : 0));
    request->addParams("playidx", info ? info->playIdx : "");
    // When the rule does not keep the pieces, the field is left out rather than sent as 0.
    if (StageResultRules::keepsPieces(stage, piecesFound))
        request->addParams("piece", StringUtil::getItoS(piecesFound));
    NetworkHandler::getInstance()->sendRequest(request);
}

// ----------------------------------------------------------------------------------- the answer

void StageComplete::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    // A second answer is dropped, so that the wand is not given back twice.
    if (answered) return;
    answered = true;
    const bool showing = isShowing();
    if (showing) GameManager::getInstance()->hideProgress();
    // The clear counts for the player whether or not the card is still there to show it.
    noteForTheMap(ok, reply);
    if (showing) {
        addButton();
        if (ok)
            showOnlineRanking(reply);
        else
            showOfflineRanking();
    }
    UserInfo* user = UserInfo::getInstance();
    // max keeps a replay from lowering the record: clearing stage 5 with a best of 12 leaves 12.
    // leaveForTheMap later works with the raised value, while the first button's caption was
    // chosen from the old one.
    user->bestStage = std::max(user->bestStage, stage);
    giveWandBack();
}

void StageComplete::noteForTheMap(bool ok, const rapidjson::Document& reply) {
    // A replay leaves m_UpdateStage as it was.
    if (!clearedBefore) EpisodeMain::m_UpdateStage = stage;
    if (StageResultRules::keepsPieces(stage, piecesFound)) EpisodeMain::m_PieceCount = piecesFound;
    // With a good reply the server decides whether the episode is complete; otherwise the rule
    // works it out from the stage, the episode's last stage and clearedBefore. The flag is only
    // raised here and not cleared, so a reply without episode_completed leaves an earlier true in
    // place.
    if (ok) {
        if (JsonUtil::getInt(reply, "episode_completed", 0) == 1) EpisodeMain::m_EpisodeCompleted = true;
    } else if (StageResultRules::episodeCompletedOffline(stage, lastStageOfCurrentEpisode(), clearedBefore)) {
        EpisodeMain::m_EpisodeCompleted = true;
    }
}

void StageComplete::giveWandBack() {
    UserInfo* user = UserInfo::getInstance();
    // Players with a membershipType other than 0 leave here with brush and brushTime untouched.
    if (user->membershipType != 0) return;
    const StageResultRules::Wands wands =
        StageResultRules::wandsAfterClear(user->brush, user->brushMax, user->brushTime, user->membershipType);
    // The count and its time come out of one calculation and belong together, so store both or
    // neither.
    user->setUserBrush(wands.brush);
    user->brushTime = wands.brushTime;
}

// ---------------------------------------------------------------------------------- the buttons

bool StageComplete::leaveForTheMap() {
    // Before the answer, m_EpisodeCompleted and bestStage do not yet include this clear, and the
    // next stage would be chosen from old values.
    if (!answered || !isShowing()) return false;
    const int next =
        StageResultRules::nextStageToOpen(EpisodeMain::m_EpisodeCompleted, stage, lastStageOfCurrentEpisode(),
                                          UserInfo::getInstance()->bestStage);
    // A result of 0 or less names no stage, and m_NextStage keeps what it held.
    if (next > 0) EpisodeMain::m_NextStage = next;
    return true;
}

void StageComplete::onNextHandler() {
    if (leaveForTheMap()) onClose();
}

void StageComplete::onShareHandler() {
    if (!leaveForTheMap()) return;
    LoginUtil::getInstance()->shareStageClear(stage);
    onClose();
}

void StageComplete::onRetryHandler() {
    if (!answered || !isShowing()) return;
    // A retry leaves no m_NextStage for the map; it travels in result, which must be filled before
    // onClose.
    result.stage = stage;
    result.confirmed = true;
    onClose();
}
