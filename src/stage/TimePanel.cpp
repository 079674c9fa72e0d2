#include "stage/TimePanel.h"

#include "core/GameManager.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/PlayClockRules.h"
#include "stage/StageInfo.h"

TimePanel* TimePanel::create() {
    auto* panel = new (std::nothrow) TimePanel();
    return loom::finishCreate(panel, panel && panel->init());
}

bool TimePanel::init() {
    if (!Node::init()) return false;
    stageInfo = GameManager::stageInfo;
    if (loom::Sprite* background = ImageManager::getSprite(kBackground)) addChild(background);
    label = TextBox::create(84, 32, "common_txt_001", 28, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!label) return false;
    label->setPosition(13, -8);
    addChild(label.get());
    // A replay goes on from the time the earlier play had reached.
    if (stageInfo && stageInfo->playTime > 0) seconds = stageInfo->playTime;
    showTime();
    return true;
}

void TimePanel::onEnter() {
    Node::onEnter();
    if (!listening) {
        listening = true;
        listen("game_start", [this] { onGameStart(); });
        listen("resume", [this] { onResume(); });
        listen("pause", [this] { onPause(); });
        listen("stage_completed", [this] { onStageCompleted(); });
    }
    applyRunning();
}

// Bound to the clock: heard only while it is on screen, dropped with it.
void TimePanel::listen(const std::string& eventName, std::function<void()> handler) {
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create(eventName, [handler](loom::CustomEvent*) { handler(); }), this);
}

bool TimePanel::isRunning() const {
    return stepRunning && !paused && !finished;
}

void TimePanel::onGameStart() {
    if (finished) return;
    stepRunning = true;
    // A pause that came during the intro still holds the board: the clock waits for its resume.
    // Any other pause belonged to the step before, whose popups the scene has taken away.
    const BoardMain* board = BoardMain::m_Self;
    paused = board && board->getBoardState() == BOARD_LOCKED && !board->isStepCompleted();
    applyRunning();
}

void TimePanel::onPause() {
    paused = true;
    applyRunning();
}

void TimePanel::onResume() {
    // Only a clock that was counting goes on; a resume between steps starts nothing.
    paused = false;
    applyRunning();
}

void TimePanel::onStageCompleted() {
    stepRunning = false;
    if (stageInfo && stageInfo->step >= kLastStep) finished = true;
    applyRunning();
}

void TimePanel::applyRunning() {
    if (isRunning())
        scheduleUpdate();
    else
        unscheduleUpdate();
}

void TimePanel::update(float dt) {
    if (!isRunning()) {
        unscheduleUpdate();
        return;
    }
    const PlayClockRules::Tick tick = PlayClockRules::advance(elapsedMs, carryMs, dt, tickMs);
    elapsedMs = tick.elapsedMs;
    carryMs = tick.carryMs;
    if (!tick.secondAdded) return;
    ++seconds;
    showTime();
    if (stageInfo) stageInfo->playTime = seconds;
}

void TimePanel::showTime() {
    if (label) label->setText(StringUtil::getSecondToTimeString(seconds, true, false));
}
