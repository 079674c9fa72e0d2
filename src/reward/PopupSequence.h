#pragma once

#include "core/Result.h"
#include "reward/PopupSequenceRules.h"

class BasePopup;
class EpisodeMain;

// Runs the popup sequence of the episode map's arrival: operator gift, welcome-back gift, daily
// stamp, seasonal offer, item unlock notice, rating prompt, the out-of-wands offer for a pending
// stage, the jigsaw book, and last the pending stage itself. One popup at a time; each hands over
// to the next step when it closes. A step whose screen cannot be made is skipped, so the sequence
// always reaches its end. Plugged into the map as its popup sequence step.
class PopupSequence {
public:
    // Runs steps from the map's current one until a popup is shown or the sequence ends.
    static void onShowPopup(EpisodeMain* map, const Result& result);
    // What the game knows now, as the sequence's rules read it.
    static PopupSequenceRules::Facts gatherFacts();

private:
    static void spendNotes(const PopupSequenceRules::Plan& plan);
    static BasePopup* makePopup(const PopupSequenceRules::Plan& plan);
    // False when there was no popup to show.
    static bool showStepPopup(EpisodeMain* map, BasePopup* popup);
    static bool openOutOfWands(EpisodeMain* map, int stage);
};
