/*
 * Builds the completion popup, reports the finished jigsaw to the server once and brings the local
 * records in line with the answer. The play time is fixed during initialisation, before the frame,
 * mascot, picture, figures and buttons are built. The first onEnter sends the request, and
 * onRequestCompleted then updates the records, hides the progress display and enables sharing. The
 * reported and answered flags keep the sending and the handling of the answer from running twice,
 * and sharing also depends on answered.
 */
#include "jigsawbook/CompletePuzzle.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoginUtil.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/ReplyReader.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "jigsaw/BoardStateText.h"
#include "jigsawbook/JigsawPicture.h"
#include "jigsawbook/JigsawRules.h"
#include "stage/OverlayArt.h"

namespace {

const int kWidth = 563;
const int kHeight = 602;
const char* const kPanel = "images/popup/puzzle/cbg_current.png";
const loom::Rect kPanelInsets(20, 10, 322, 28);

}  // namespace

CompletePuzzle* CompletePuzzle::create(int stage, int step, int startTime) {
    auto* popup = new (std::nothrow) CompletePuzzle();
    // The null check comes first, so initialisation is skipped when the nothrow allocation fails.
    return loom::finishCreate(popup, popup && popup->initWithParams(stage, step, startTime));
}

CompletePuzzle::~CompletePuzzle() {
    // The button callbacks capture this popup, so they are cut off before it goes in case a button
    // outlives it.
    OverlayArt::silenceButtons(this);
}

bool CompletePuzzle::initWithParams(int jigsawStage, int sizeStep, int startTime) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    if (content) content->setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    stage = jigsawStage;
    step = sizeStep;
    // Measured once here, so the time shown and the time reported come from the same reading and
    // the wait for the server adds nothing.
    playTime = JigsawRules::playSeconds(startTime, TimerUtil::getInstance()->getTimer());
    buildFrame();
    buildMascot();
    buildPicture();
    buildFigures();
    buildButtons();
    return true;
}

void CompletePuzzle::buildFrame() {
    OverlayArt::addPanel(this, "images/common/cbg/cbg_brown.png", loom::Rect(20, 20, 144, 162), kWidth,
                         kHeight, 0, 0);
    addContent(ImageManager::getSprite("images/common/frame/frame_s.png"), 0, 0, 0);
    OverlayArt::addKeyText(this, 480, 60, "popup_title_001", 50, "popup_title_puzzle_complete", 0, 240);
    OverlayArt::addKeyText(this, 480, 65, "popup_txt_005", 24, "popup_msg_puzzle_complete", -4, 175);
    OverlayArt::addPanel(this, kPanel, kPanelInsets, 477, 311, -2, -31);
}

void CompletePuzzle::buildMascot() {
    // The stencil uses the same picture, insets and 477 x 311 size as the panel made in
    // buildFrame, so the mascot is cut to the panel's shape. The size must stay equal in both
    // places.
    loom::NineSliceSprite* stencil =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kPanel), kPanelInsets);
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    if (!clip) return;
    stencil->setPreferredSize(loom::Size2(477, 311));
    clip->setAlphaThreshold(JigsawPicture::kAlphaThreshold);
    if (loom::Sprite* mascot = ImageManager::getSprite("images/common/avatar/happy.png")) {
        CommonUtil::scaleImage(mascot, 200, 415);
        mascot->setPosition(-131, -71);
        clip->addChild(mascot);
    }
    addContent(clip, -2, -28, 0);
}

void CompletePuzzle::buildPicture() {
    const char* frame = "images/popup/puzzle/cbg_puzzle_img.png";
    addContent(ImageManager::getSprite(frame), 100, -21, 0);
    // The frame picture is fetched a second time because the first sprite is shown as the visible
    // frame, while this one serves as the stencil that cuts the jigsaw picture.
    loom::Sprite* stencil = ImageManager::getSprite(frame);
    if (stencil) CommonUtil::scaleImage(stencil, 231, 231);
    addContent(JigsawPicture::create(stencil, stage), 100, -21, 0);
}

void CompletePuzzle::buildFigures() {
    addContent(ImageManager::getSprite("images/popup/puzzle/icon_puzzle.png"), 0, 86, 0);
    OverlayArt::addPlainText(this, 42, 30, "popup_txt_008", 24, TEXT_CENTER,
                             StringUtil::getItoS(JigsawRules::pieceCount(step)), 0, 77);
    addContent(ImageManager::getSprite("images/popup/puzzle/cbg_time.png"), -127, -137, 0);
    OverlayArt::addPlainText(this, 100, 45, "common_txt_001", 28, TEXT_CENTER,
                             StringUtil::getSecondToTimeString(playTime, true, false), -113, -142);
}

void CompletePuzzle::buildButtons() {
    shareButton =
        OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/blue_big.png", 230, 70), 0,
                              -229, [this] { onShareHandler(); });
    if (shareButton) {
        // Stays disabled until onRequestCompleted enables it; onShareHandler checks answered as
        // well.
        shareButton->setEnabled(false);
        shareButton->setTextBox("popup_txt_003", 38, "common_button_share", 2, 0, 2);
    }
    OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x2.png", 60, 60), 262, 285,
                          [this] { onClose(); });
}

void CompletePuzzle::onEnter() {
    BasePopup::onEnter();
    // Entering again (a scene that comes back) reports nothing more.
    if (reported || isClosing()) return;
    // Set before sending, so a further onEnter cannot start a second report.
    reported = true;
    sendCompletion();
}

void CompletePuzzle::sendCompletion() {
    // Stays up while the request runs; onRequestCompleted takes it down when the popup is still
    // showing.
    GameManager::getInstance()->showProgress(true);
    NetworkRequest* request = NetworkRequest::create(
        "puzzle/postPuzzleCompleted",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(stage));
    request->addParams("episode", StringUtil::getItoS(GameConfig::getInstance()->getPuzzleEpisode(stage)));
    request->addParams("step", StringUtil::getItoS(step));
    // The reported figure goes through its own rule, while the popup displays playTime itself.
    request->addParams("playtime", StringUtil::getItoS(JigsawRules::reportedPlayTime(playTime)));
    NetworkHandler::getInstance()->sendRequest(request);
}

void CompletePuzzle::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    // A repeated answer would apply the records again and could open a second notice.
    if (answered) return;
    answered = true;
    const bool refused = ReplyReader::isRefusal(ok, reply);
    // The records follow the answer even when the popup has gone meanwhile; a refusal changes
    // neither them nor the saved board.
    if (!ok) {
        // Without a good reply the finished board is still dropped, and the user records get a
        // local update in place of server data.
        dropSavedBoard();
        UserInfo::getInstance()->updateLocalPuzzleStage();
    } else if (!refused && reply.IsObject() && reply.HasMember("stage") && reply["stage"].IsObject()) {
        dropSavedBoard();
        UserInfo::getInstance()->setPuzzleStage(reply["stage"]);
    }
    // From here on the code works on the screen, which makes sense only while the popup is
    // attached and not closing.
    if (!isShowing()) return;
    GameManager* manager = GameManager::getInstance();
    manager->hideProgress();
    if (shareButton) shareButton->setEnabled(true);
    // The server's own words say why, when it gave any.
    if (refused)
        manager->showPopup(NoticePopup::create(POPUP_FACEBOOK_SESSION,
                                               JsonUtil::getStr(reply, "packet_reason", ""), nullptr),
                           true);
}

void CompletePuzzle::onShareHandler() {
    if (!answered || !isShowing()) return;
    LoginUtil::getInstance()->sharePuzzleClear(stage, step);
    onClose();
}

void CompletePuzzle::dropSavedBoard() const {
    // The key is made of user, stage and step, so boards saved for the other sizes of this jigsaw
    // stay.
    loom::Settings::getInstance()->deleteKey(
        BoardStateText::key(UserInfo::getInstance()->userIdx, stage, step));
}
