#pragma once

#include "desktop/PlayerCourse.h"
#include "desktop/PlayerFinger.h"
#include "desktop/PlayerMilestones.h"
#include "engine/core/Ref.h"
#include "map/EpisodeMain.h"

class ListScrollView;
namespace loom {
class Node;
}

// The headless player's hands on the episode map, once the map has settled (its list no longer
// moving, no popup, tutorial or loading overlay up, nothing left for the map to open by itself):
// it opens the jigsaw book when a jigsaw is due, taps the pot of the next stage of its course, or
// takes the portal to the episode that holds it, dragging the list first when the pot or portal
// is out of sight. Used by HeadlessPlayer.
class HeadlessMapPlay {
public:
    // A player lets a new map settle this long before tapping.
    static constexpr double kSecondsBeforeTap = 2.0;
    // Moves of a drag across the list.
    static constexpr int kDragSteps = 12;

    enum class Outcome { Waiting, Acted, Done };

    HeadlessMapPlay(PlayerMilestones& tell, PlayerFinger& finger, const PlayerCourse& course)
        : tell_(tell), finger_(finger), course_(course) {}

    // With the finger free and nothing over the map; `calmSince` is when the screen last changed.
    Outcome act(EpisodeMain* map, double now, double calmSince);

private:
    bool isSettled(EpisodeMain* map) const;
    void reportProgress(EpisodeMain* map);
    bool openBook(EpisodeMain* map, int jigsawStage);
    bool playStage(EpisodeMain* map, int stage);
    bool takePortal(EpisodeMain* map, int episode);
    // Taps the node when it can be seen, else drags the list towards it.
    bool reach(ListScrollView* list, loom::Node* node);

    PlayerMilestones& tell_;
    PlayerFinger& finger_;
    const PlayerCourse& course_;
    loom::RefPtr<EpisodeMain> reportedMap_;
};
