/*
 * Runs the pot rules as the chain they form: stage, record and best stage give a star count, the
 * star count gives the state, and the state picks the picture. Each step is checked on its own,
 * but the state is fed the computed star, so a wrong star can also fail the later checks.
 */
#include <gtest/gtest.h>

#include "map/PotRules.h"

namespace {

TEST(PotRules, StateAndPictureFollowTheBestStage) {
    struct PotCase {
        const char* name;
        int stage;
        bool hasRecord;
        int recordStar;
        int bestStage;
        int star;
        PotState state;
        const char* picture;
    };
    // With best stage 5, stage 6 is playable and stage 7 locked, yet stage 8 is cleared because
    // its record holds three stars. Stages 10 and 20 take the collection pictures.
    const PotCase cases[] = {
        {"a new player's first pot", 1, false, 0, 0, 0, PotState::Playable, PotRules::kPotClearPicture},
        {"a new player's second pot", 2, false, 0, 0, 0, PotState::Locked, PotRules::kPotPicture},
        {"a new player's collection pot", 10, false, 0, 0, 0, PotState::Locked, PotRules::kCollectionPicture},
        {"the next stage to play", 6, false, 0, 5, 0, PotState::Playable, PotRules::kPotClearPicture},
        {"a playable collection pot", 10, false, 0, 9, 0, PotState::Playable,
         PotRules::kCollectionClearPicture},
        {"a cleared stage with its record", 3, true, 3, 5, 1, PotState::Cleared, PotRules::kPotClearPicture},
        {"a cleared stage without a record", 4, false, 0, 5, 1, PotState::Cleared,
         PotRules::kPotClearPicture},
        {"a cleared collection pot", 20, true, 3, 20, 1, PotState::Cleared,
         PotRules::kCollectionClearPicture},
        {"a record beyond the best stage", 8, true, 3, 5, 3, PotState::Cleared, PotRules::kPotClearPicture},
        {"a record without stars", 6, true, 0, 5, 0, PotState::Playable, PotRules::kPotClearPicture},
        {"two beyond the best stage", 7, true, 0, 5, 0, PotState::Locked, PotRules::kPotPicture},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Up to the best stage the count is 1 whatever the record says: stage 3 with a three-star
        // record gives 1, while stage 8 beyond best stage 5 keeps its 3.
        const int star = PotRules::starFor(c.stage, c.hasRecord, c.recordStar, c.bestStage);
        EXPECT_EQ(star, c.star);
        const PotState state = PotRules::stateOf(c.stage, star, c.bestStage);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(PotRules::pictureFor(c.stage, state), c.picture);
    }
}

}  // namespace
