#include "stage/StageStart.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "stage/OverlayArt.h"
#include "stage/StageCardHooks.h"

StageStart* StageStart::create(int stage) {
    auto* popup = new (std::nothrow) StageStart();
    return loom::finishCreate(popup, popup && popup->initWithParams(stage));
}

bool StageStart::initWithParams(int stageNumber) {
    if (!StagePopup::init()) return false;
    stage = stageNumber;
    addBg();
    addCard(UserInfo::getInstance()->getStageCount(stage));
    if (UserInfo::getInstance()->bestStage == 0) {
        GameManager::getInstance()->showTutorial(StageCardHooks::createGameTutorial({kPlayTutorialPage}));
    }
    return true;
}

void StageStart::addCard(int stars) {
    const bool cleared = stars >= 1;
    // A jigsaw stage not cleared yet still hides pieces.
    const bool piecesToFind = stage % 10 == 0 && stars == 0;
    addCardMessage(piecesToFind ? "popup_msg_stage_start_piece" : "popup_msg_stage_start", 430, -125);
    addCharacter("images/common/avatar/happy.png", -119, -67);
    for (int k = 0; k < 4; ++k) addStepTile(k, !cleared);
    const GameConfig* config = GameConfig::getInstance();
    addAnswer(cleared ? config->getStageAnswer(stage) : "?");
    if (cleared) {
        for (int k = 1; k <= 4; ++k) onCreatePreview(k, config->getStageStepInfo(stage, k));
    }
    loom::Node* face =
        OverlayArt::stretchedFace("images/common/btn/red_big.png", loom::Rect(20, 20, 50, 109), 180, 70);
    playButton =
        addActionButton(face, "common_button_play", 2, 0, 2, -117, -226, [this] { onPlayHandler(); });
}

void StageStart::onEnter() {
    StagePopup::onEnter();
    // Entering again (a scene that comes back) asks nothing more.
    if (asked || isClosing()) return;
    asked = true;
    sendRankingRequest();
}

void StageStart::sendRankingRequest() {
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "stage/getStageInfo",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    // The card stays alive until its answer has been heard, even when it closed meanwhile.
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("episode", StringUtil::getItoS(GameConfig::getInstance()->getStageToEpisode(stage)));
    NetworkHandler::getInstance()->sendRequest(request);
}

void StageStart::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    if (answered) return;
    answered = true;
    // A card that has gone, or is closing, shows nothing more and decides nothing more.
    if (!isShowing()) return;
    GameManager::getInstance()->hideProgress();
    // Unlimited wands play on with none in hand.
    if (!UserInfo::getInstance()->hasWandToPlay()) {
        closeWithoutWands();
        return;
    }
    if (ok)
        showOnlineRanking(reply);
    else
        showOfflineRanking();
    if (playButton) playButton->setEnabled(true);
}

void StageStart::closeWithoutWands() {
    result.stage = stage;
    result.wandCount = 0;
    GameManager* manager = GameManager::getInstance();
    if (UserInfo::getInstance()->bestStage == 0) manager->removeTutorial();
    manager->onLoadUserInfo(1);
    onClose();
}

void StageStart::onPlayHandler() {
    // One stage start per card: a second tap would spend a second wand.
    if (!answered || playPressed || !isShowing()) return;
    playPressed = true;
    StageCardHooks::stageLoading(stage, 1, true);
}
