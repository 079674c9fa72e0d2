/*
 * Runs the step banner's animation and the server report side by side and closes when both have
 * ended. initWithParams starts the animation and onEnter sends the report. Each end calls
 * onCheckClose, where closeArmed serves as a latch: the first call sets it, the second starts the
 * fade that leads to onClose. A stage without data skips the request and counts as answered at
 * once, so the animation alone decides the end.
 */
#include "stage/StepClear.h"

#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "engine/Engine.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/SoundManager.h"
#include "foundation/StringUtil.h"
#include "stage/StageInfo.h"
#include "stage/StageResultRules.h"

StepClear* StepClear::create(int step) {
    auto* popup = new (std::nothrow) StepClear();
    return loom::finishCreate(popup, popup && popup->initWithParams(step));
}

bool StepClear::initWithParams(int step) {
    if (!BasePopup::init(0, false, TWEEN_NONE, 0.4f, false)) return false;
    banner = ImageManager::getSprite(StageResultRules::stepBanner(step));
    // Without any picture an empty banner still keeps the banner's time.
    if (!banner) banner = loom::Sprite::create();
    if (!banner) return false;
    banner->setScale(0);
    addContent(banner.get(), 0, 0, 0);
    // The banner grows for 0.3 s and holds for 1.8 s, so the animation's call to onCheckClose
    // comes after 2.1 s.
    banner->runAction(loom::Sequence::create(loom::easeBackOut(loom::ScaleTo::create(kScaleInSeconds, 1.0f)),
                                             loom::Delay::create(kShowSeconds),
                                             loom::Call::create([this] { onCheckClose(); })));
    SoundManager::getInstance()->playSound("sound/stage/stage_success.mp3", false);
    return true;
}

void StepClear::onEnter() {
    BasePopup::onEnter();
    // A banner that enters again reports nothing more: the step is reported once.
    if (reported || isClosing()) return;
    reported = true;
    reportStep();
}

void StepClear::reportStep() {
    StageInfo* info = GameManager::stageInfo.get();
    if (!info) {
        // No stage to report: only the animation holds the banner.
        answered = true;
        onCheckClose();
        return;
    }
    NetworkRequest* request = NetworkRequest::create(
        "stage/postStageUpdate",
        [this](bool ok, const rapidjson::Document& reply) { onRequestCompleted(ok, reply); }, true);
    request->setOwner(this);
    request->addParams("stage", StringUtil::getItoS(info->stage));
    request->addParams("episode", StringUtil::getItoS(info->episode));
    request->addParams("step", StringUtil::getItoS(info->step));
    request->addParams("playtime", StringUtil::getItoS(info->playTime));
    request->addParams("playidx", info->playIdx);
    NetworkHandler::getInstance()->sendRequest(request);
}

void StepClear::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    // A second answer must not pass here: it would count as the animation's end and close the
    // banner too early.
    if (answered) return;
    answered = true;
    StageInfo* info = GameManager::stageInfo.get();
    // A failed answer still counts towards closing but stores nothing. An index that is already
    // set is kept; an empty one is filled from the reply, and later reports send it along.
    if (ok && info && info->playIdx.empty()) info->playIdx = JsonUtil::getStr(reply, "playidx", "");
    if (getParent()) onCheckClose();
}

void StepClear::onCheckClose() {
    // If the answer comes at 0.5 s, it only arms the latch and the fade starts at 2.1 s; if it
    // comes at 3 s, the animation has armed it and the fade starts then. The fading flag keeps a
    // further call from starting a second fade.
    if (closeArmed && !fading && !isClosing()) {
        fading = true;
        banner->runAction(loom::Sequence::create(loom::FadeOut::create(kFadeSeconds),
                                                 loom::Call::create([this] { onClose(); })));
    }
    closeArmed = true;
}
