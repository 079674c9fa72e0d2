#include "desktop/HeadlessMapPlay.h"

#include <algorithm>

#include "core/GameConfig.h"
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

std::shared_ptr<PuzzleStage> puzzleRecord(int stage) {
    return UserInfo::getInstance()->getPuzzleStage(stage);
}

}  // namespace

HeadlessMapPlay::Outcome HeadlessMapPlay::act(EpisodeMain* map, double now, double calmSince) {
    if (!isSettled(map) || now - calmSince < kSecondsBeforeTap) return Outcome::Waiting;
    reportProgress(map);
    const UserInfo* user = UserInfo::getInstance();
    if (course_.isDone(user->bestStage, user->piece, puzzleRecord)) return Outcome::Done;
    const int jigsaw = course_.dueJigsaw(user->bestStage, user->piece, puzzleRecord);
    if (jigsaw > 0) return openBook(map, jigsaw) ? Outcome::Acted : Outcome::Waiting;
    const int stage = course_.nextStage(user->bestStage);
    const int episode = user->getCurrentEpisode();
    const int stageEpisode = GameConfig::getInstance()->getStageToEpisode(stage);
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
    if (reportedMap_.get() == map) return;
    reportedMap_ = map;
    const UserInfo* user = UserInfo::getInstance();
    out_ << "\n== The map shows episode " << user->getCurrentEpisode() << ": best stage " << user->bestStage
         << ", " << user->brush << " of " << user->brushMax << " wands, " << user->coin << " gold, "
         << user->piece << " pieces.\n";
}

bool HeadlessMapPlay::openBook(EpisodeMain* map, int jigsawStage) {
    auto* book = dynamic_cast<SpriteButton*>(map->getChildByTag(EpisodeMain::kBookTag));
    if (!PlayerEyes::canPress(book)) return false;
    out_ << "\n== The player opens the jigsaw book for the jigsaw of stage " << jigsawStage << ".\n";
    finger_.tap(book);
    return true;
}

bool HeadlessMapPlay::playStage(EpisodeMain* map, int stage) {
    ListScrollView* list = map->getStageList();
    for (loom::Node* child : list->getChildren()) {
        auto* pot = dynamic_cast<EpisodeStage*>(child);
        if (!pot || pot->stage != stage || !pot->button) continue;
        if (pot->getState() == PotState::Locked) return false;
        const bool seen = PlayerEyes::canSee(pot->button.get());
        if (seen) out_ << "\n== The player taps stage " << stage << " on the map.\n";
        return reach(list, pot->button.get());
    }
    return false;
}

bool HeadlessMapPlay::takePortal(EpisodeMain* map, int episode) {
    const int current = UserInfo::getInstance()->getCurrentEpisode();
    const int towards = episode > current ? current + 1 : current - 1;
    ListScrollView* list = map->getStageList();
    for (loom::Node* child : list->getChildren()) {
        auto* portal = dynamic_cast<EpisodePortal*>(child);
        if (!portal || portal->episode != towards || !portal->button) continue;
        if (PlayerEyes::canSee(portal->button.get()))
            out_ << "\n== The player takes the portal to episode " << towards << ".\n";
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
    const loom::Vec2 to(target > from.x ? from.x - shift : from.x + shift, from.y);
    out_ << "\n== The player drags the map.\n";
    finger_.drag(from, to, kDragSteps);
    return true;
}
