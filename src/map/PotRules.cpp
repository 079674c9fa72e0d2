/*
 * Works out a stage pot in steps that keep nothing between calls: stars first, then the state from
 * the stars, then the picture from the state.
 */
#include "map/PotRules.h"

int PotRules::starFor(int stage, bool hasRecord, int recordStar, int bestStage) {
    int star = hasRecord ? recordStar : 0;
    if (bestStage >= stage) star = 1;
    return star;
}

PotState PotRules::stateOf(int stage, int star, int bestStage) {
    if (star >= 1) return PotState::Cleared;
    // With bestStage 7, stage 8 is playable and stage 9 locked.
    if (stage > bestStage + 1) return PotState::Locked;
    return PotState::Playable;
}

std::string PotRules::pictureFor(int stage, PotState state) {
    const bool collection = isCollection(stage);
    if (state == PotState::Locked) return collection ? kCollectionPicture : kPotPicture;
    return collection ? kCollectionClearPicture : kPotClearPicture;
}
