/*
 * Checks the choices made when a player reaches the map by passing plain values to static rules
 * and comparing the answers. The tutorial and language rules run through tables of named cases,
 * and the trace name tells which row failed. No fixture, scene or player record is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "map/MapArrivalRules.h"

namespace {

TEST(MapArrivalRules, PicksTheTutorialOfTheVisit) {
    struct TutorialCase {
        const char* name;
        // A replay leaves updateStage at 0 while bestStage stays above 0, as in the 5, 0 row,
        // which expects no pages. With both at 0 the player is new and gets page 1.
        int bestStage, updateStage;
        bool giftUnclaimed;
        std::vector<int> pages;
    };
    const TutorialCase cases[] = {
        {"a new player", 0, 0, true, {1}},
        {"stage 1 just cleared", 1, 1, true, {3}},
        {"stage 10 just cleared, gift waiting", 10, 10, true, {4}},
        {"stage 12 just cleared, gift waiting", 12, 12, true, {4}},
        {"stage 10 just cleared, gift claimed", 10, 10, false, {}},
        {"stage 9 just cleared", 9, 9, true, {}},
        {"stage 1 played again", 5, 0, true, {}},
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapArrivalRules::tutorialPages(c.bestStage, c.updateStage, c.giftUnclaimed), c.pages);
    }
}

TEST(MapArrivalRules, AFreshClearWaitsLongerBeforeThePopups) {
    EXPECT_FLOAT_EQ(MapArrivalRules::popupDelay(0), 0.2f);
    EXPECT_FLOAT_EQ(MapArrivalRules::popupDelay(5), 1.5f);
}

TEST(MapArrivalRules, OffersTheLanguageChoiceToANewPlayerOnAnotherLanguage) {
    struct LanguageCase {
        const char* name;
        int bestStage;
        bool newUser;
        const char* device;
        const char* current;
        bool offered;
    };
    const LanguageCase cases[] = {
        {"German device, English game", 0, true, "de", "en", true},
        {"German device with region", 0, true, "de_DE", "en", true},
        {"upper-case English device", 0, true, "EN-us", "en", false},
        {"Korean on Korean", 0, true, "ko", "ko", false},
        {"a player who cleared a stage", 1, true, "de", "en", false},
        {"a returning player", 0, false, "de", "en", false},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rules must agree. The last two rows have differing languages, so the first rule
        // alone must refuse them; "EN-us" is refused by the second, which has to ignore both case
        // and region.
        const bool offered = MapArrivalRules::isLanguageChoiceDue(c.bestStage, c.newUser) &&
                             MapArrivalRules::differsFromDevice(c.device, c.current);
        EXPECT_EQ(offered, c.offered);
    }
}

}  // namespace
