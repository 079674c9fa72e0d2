#pragma once

#include <string>

#include "map/PotState.h"

// The rules of one stage pot, apart from any node so they are tested without a screen: its star
// count, its state and its pictures. Used by EpisodeStage when it enters the map.
class PotRules {
public:
    static constexpr const char* kPotPicture = "images/episode/stage_pot.png";
    static constexpr const char* kPotClearPicture = "images/episode/stage_pot_clear.png";
    static constexpr const char* kCollectionPicture = "images/episode/stage_pot_collection.png";
    static constexpr const char* kCollectionClearPicture = "images/episode/stage_pot_collection_clear.png";

    // The record's stars (0 without a record); any stage up to the best one counts as cleared even
    // when its record is missing.
    static int starFor(int stage, bool hasRecord, int recordStar, int bestStage);
    // Cleared wins over locked: a stage beyond the next one is locked, the rest playable.
    static PotState stateOf(int stage, int star, int bestStage);
    // Every tenth stage owns a jigsaw and is drawn as a collection pot.
    static bool isCollection(int stage) { return stage % 10 == 0; }
    // Locked pots show the plain picture; cleared and playable ones the cleared picture.
    static std::string pictureFor(int stage, PotState state);
};
