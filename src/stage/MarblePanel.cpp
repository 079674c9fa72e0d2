/*
 * Shows the paint marbles and keeps their count in step with the "update_paint" event. Each change
 * goes through MarbleRules, whose result says which marble breaks, how many are shown whole and
 * which events to send on. The panel updates its own count and pictures first and notifies others
 * last.
 */
#include "stage/MarblePanel.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteAnimation.h"
#include "stage/MarbleRules.h"

MarblePanel* MarblePanel::create(int stage) {
    auto* panel = new (std::nothrow) MarblePanel();
    return loom::finishCreate(panel, panel && panel->initWithParams(stage));
}

bool MarblePanel::initWithParams(int stageNumber) {
    if (!Node::init()) return false;
    stage = stageNumber;
    count = MarbleRules::kMarbleCount;
    if (loom::Sprite* tray = ImageManager::getSprite(kTray)) addChild(tray);
    // The slots must exist before the loop, since createMarble writes to its slot without checking
    // the index.
    marbles.resize(MarbleRules::kMarbleCount);
    for (int index = 0; index < MarbleRules::kMarbleCount; ++index) createMarble(index);
    return true;
}

SpriteAnimation* MarblePanel::createMarble(int index) {
    SpriteAnimation* marble =
        SpriteAnimation::create(kMarbleSheet, kFrameWidth, kFrameHeight, kFrameDelayMs, -1, false, false);
    // A failed marble leaves its slot empty and the panel usable; showWhole tries to create it
    // again later.
    if (!marble) return nullptr;
    // Index 0 lands at x -96 and index 4 at 49 * 4 - 96 = 100.
    marble->setPosition(marbleX(index), 0);
    addChild(marble);
    marbles[index] = marble;
    return marble;
}

void MarblePanel::onEnter() {
    Node::onEnter();
    // Entering again must not add a second listener, or one change would be counted twice. Below
    // the first paying stage the panel never listens, so its count stays put.
    if (listening || stage < kFirstPayingStage) return;
    listening = true;
    // Bound to the panel: heard only while it is on screen, dropped with it.
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create("update_paint",
                                     [this](loom::CustomEvent* event) {
                                         const int* change = static_cast<const int*>(event->getUserData());
                                         if (change) onUpdateMarble(*change);
                                     }),
        this);
}

void MarblePanel::onUpdateMarble(int change) {
    const MarbleRules::Change result = MarbleRules::apply(count, change);
    // Stored before any event goes out, so a listener that reads the count sees the new stock.
    count = result.count;
    // A negative index means that no marble breaks with this change.
    if (result.brokenIndex >= 0) breakMarble(result.brokenIndex);
    // Marbles are made whole from index 0 upwards, including ones that already are.
    for (int index = 0; index < result.wholeCount; ++index) showWhole(index);
    // The scene may take the HUD down while it hears the news.
    loom::RefPtr<MarblePanel> keepAlive(this);
    if (result.extraPaint) getEventDispatcher()->dispatchCustomEvent("extra_paint", nullptr);
    if (result.outOfPaint) getEventDispatcher()->dispatchCustomEvent("out_of_paint", nullptr);
}

void MarblePanel::breakMarble(int index) {
    if (index >= static_cast<int>(marbles.size()) || !marbles[index]) return;
    // One pass, ending on the broken frame.
    marbles[index]->runAnimation(1, false, false, 0);
}

void MarblePanel::showWhole(int index) {
    if (index >= static_cast<int>(marbles.size())) return;
    SpriteAnimation* marble = marbles[index] ? marbles[index].get() : createMarble(index);
    if (!marble) return;
    // A breaking animation may still be running and would move on from the whole frame, so it is
    // stopped first.
    marble->stopAnimation();
    marble->changeFrame(0);
}
