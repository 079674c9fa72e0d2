/*
 * Plans at most one tap or drag on the episode map per call, deciding anew each time from the
 * user's progress. A due jigsaw goes before the next stage, and a stage in another episode is
 * approached through the portals. Pots and portals both go through the same step, which drags the
 * list while the target is out of sight and leaves the tap to a later call.
 */
#include "desktop/HeadlessMapPlay.h"

#include <algorithm>

#include "core/UserInfo.h"
#include "desktop/PlayerEyes.h"
#include "engine/Engine.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodePortal.h"
#include "map/EpisodeStage.h"

namespace {

// Where a drag across the list starts and ends: above the pots and portals, so it takes no tap.
const float kDragHeight = 450;

}  // namespace

HeadlessMapPlay::Outcome HeadlessMapPlay::act(EpisodeMain* map, double now, double calmSince) {
    // Both checks are needed: isSettled knows only the list and the map's own actions, while
    // calmSince also restarts when a popup or a tutorial page comes or goes.
    if (!isSettled(map) || now - calmSince < kSecondsBeforeTap) return Outcome::Waiting;
    reportProgress(map);
    const UserInfo* user = UserInfo::getInstance();
    const int jigsaw = course_.dueJigsaw(user->bestStage, user->piece, PlayerEyes::jigsawRecord);
    // A due jigsaw holds the stages back even while the book's button can't be pressed yet.
    if (jigsaw > 0) return openBook(map, jigsaw) ? Outcome::Acted : Outcome::Waiting;
    const int stage = course_.nextStage(user->bestStage);
    // Jigsaws were asked for first, so Done means that neither a jigsaw nor a stage is left.
    if (stage == 0) return Outcome::Done;
    const int episode = user->getCurrentEpisode();
    const int stageEpisode = course_.episodeToPlay(user->bestStage);
    const bool acted = stageEpisode == episode ? playStage(map, stage) : takePortal(map, stageEpisode);
    return acted ? Outcome::Acted : Outcome::Waiting;
}

// Nothing the map still does by itself: its arrival steps, its scroll, the stage it opens.
bool HeadlessMapPlay::isSettled(EpisodeMain* map) const {
    ListScrollView* list = map->getStageList();
    if (!list || list->isAutoScrolling() || list->isDragging()) return false;
    return map->getNumberOfRunningActions() == 0;
}

void HeadlessMapPlay::reportProgress(EpisodeMain* map) {
    // One line for each map object, not one for each call.
    if (reportedMap_.get() == map) return;
    reportedMap_ = map;
    const UserInfo* user = UserInfo::getInstance();
    tell_.say("The map shows episode " + std::to_string(user->getCurrentEpisode()) + ": best stage " +
              std::to_string(user->bestStage) + ", " + std::to_string(user->brush) + " of " +
              std::to_string(user->brushMax) + " wands, " + std::to_string(user->coin) + " gold, " +
              std::to_string(user->piece) + " pieces.");
}

bool HeadlessMapPlay::openBook(EpisodeMain* map, int jigsawStage) {
    auto* book = dynamic_cast<SpriteButton*>(map->getChildByTag(EpisodeMain::kBookTag));
    if (!PlayerEyes::canPress(book)) return false;
    tell_.say("The player opens the jigsaw book for the jigsaw of stage " + std::to_string(jigsawStage) + ".",
              "map-opens-jigsaw-book");
    finger_.tap(book);
    return true;
}

bool HeadlessMapPlay::playStage(EpisodeMain* map, int stage) {
    ListScrollView* list = map->getStageList();
    for (loom::Node* child : list->getChildren()) {
        auto* pot = dynamic_cast<EpisodeStage*>(child);
        if (!pot || pot->stage != stage || !pot->button) continue;
        // A locked pot gives Waiting, so the map is asked again on a later frame.
        if (pot->getState() == PotState::Locked) return false;
        const bool seen = PlayerEyes::canSee(pot->button.get());
        // Told only when reach is about to tap; a drag has its own line there.
        if (seen)
            tell_.say("The player taps stage " + std::to_string(stage) + " on the map.",
                      "map-taps-stage-" + std::to_string(stage));
        return reach(list, pot->button.get());
    }
    return false;
}

bool HeadlessMapPlay::takePortal(EpisodeMain* map, int episode) {
    const int current = UserInfo::getInstance()->getCurrentEpisode();
    // One episode at a time: from episode 1 towards 3 the portal to 2 is taken, and the map that
    // follows decides again.
    const int towards = episode > current ? current + 1 : current - 1;
    ListScrollView* list = map->getStageList();
    for (loom::Node* child : list->getChildren()) {
        auto* portal = dynamic_cast<EpisodePortal*>(child);
        if (!portal || portal->episode != towards || !portal->button) continue;
        if (PlayerEyes::canSee(portal->button.get()))
            tell_.say("The player takes the portal to episode " + std::to_string(towards) + ".",
                      "map-portal-to-episode-" + std::to_string(towards));
        return reach(list, portal->button.get());
    }
    return false;
}

bool HeadlessMapPlay::reach(ListScrollView* list, loom::Node* node) {
    if (PlayerEyes::canSee(node)) {
        finger_.tap(node);
        return true;
    }
    const loom::Size2 view = list->getContentSize();
    const loom::Vec2 from = list->convertToWorldSpace(loom::Vec2(view.width / 2, kDragHeight));
    const float target = PlayerFinger::centreOf(node).x;
    // Half a view at a time, the way the target lies.
    const float shift = std::min(std::abs(target - from.x), view.width / 2);
    // The list follows the finger, so the finger moves away from the target. With a view 800 wide,
    // its middle at x 400 and the target at 1000, the shift is min(600, 400) = 400 and the finger
    // goes from 400 to 0.
    const loom::Vec2 to(target > from.x ? from.x - shift : from.x + shift, from.y);
    tell_.say("The player drags the map.");
    finger_.drag(from, to, kDragSteps);
    return true;
}
