#pragma once

#include <string>

// One row of a stage's friends ranking as the stage cards show it: who (the player, a known
// friend or someone the game does not know), the social id for the photo and the play time.
// Built by StagePopup from the ranking reply and handed to RankItem, which copies what it keeps.
struct StageRankInfo {
    std::string userIdx;
    std::string snsId;
    std::string name;
    int star = 0;  // kept, never shown
    int playTime = 0;
    // A wand already went to this friend, or is on its way from this card.
    bool wandSent = false;
};
