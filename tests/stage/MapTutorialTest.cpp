/*
 * Runs the tutorials that appear when the player arrives on the episode map. The map asks a hook
 * for its tutorial, and the fixture makes that hook build the real overlay. A test sets the
 * player's progress, opens the map, waits for the overlay and then taps, checking which card
 * opened and how often "tutorial_close" was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapTestSupport.h"
#include "stage/GameTutorial.h"
#include "stage/GameTutorialId.h"

namespace {

using maptest::MapTest;
using maptest::Opened;

// The episode map's arrival tutorials as the game makes them, on the map's landscape screen:
// the cards the map opens are stand-ins, the tutorial is the real one.
class MapTutorialTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        EpisodeMainHooks::gameTutorial = [](const std::vector<int>& ids) -> loom::Node* {
            return GameTutorial::create(ids);
        };
        closeListener =
            dispatcher()->addCustomListener("tutorial_close", [this](loom::CustomEvent*) { ++closes; });
    }
    void TearDown() override {
        // The listener writes to this fixture, so it has to go before the fixture does. Removing
        // it first also keeps the clean-up below from being counted as a close.
        dispatcher()->removeListener(closeListener);
        manager->removeTutorial();
        // The flag is static and would carry over into the next test.
        GameConfig::m_IsTutorial = false;
        MapTest::TearDown();
    }

    // Gives every stage up to the best one a record, so that the progress and the records agree.
    void clearedUpTo(int bestStage) {
        playerAt(bestStage);
        for (int stage = 1; stage <= bestStage; ++stage) addRecord(stage, 3);
    }
    // Null when no overlay is up, or when the node under the tag is of another type.
    GameTutorial* tutorial() const {
        return dynamic_cast<GameTutorial*>(
            manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag));
    }
    static bool inside(const loom::Rect& hole, const loom::Vec2& at) {
        // The origin is the top-left corner and y grows upwards, so the hole reaches down from
        // origin.y. Points on the border are outside.
        return at.x > hole.origin.x && at.x < hole.origin.x + hole.size.width && at.y < hole.origin.y &&
               at.y > hole.origin.y - hole.size.height;
    }

    loom::CustomListener* closeListener = nullptr;
    int closes = 0;
};

TEST_F(MapTutorialTest, TheFirstVisitPointsAtTheFirstPotAndItsTapEndsIt) {
    playerAt(0);
    ASSERT_NE(openMap(), nullptr);
    seconds(1);
    // Keeps the overlay alive after the tap has closed it, so that isClosed() can still be asked.
    loom::RefPtr<GameTutorial> overlay(tutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, GAME_TUTORIAL_FIRST_POT);
    ASSERT_EQ(overlay->holes.size(), 1u);
    const loom::Vec2 potAt = worldCentre(pot(1)->button.get());
    EXPECT_TRUE(inside(overlay->holes.front(), potAt)) << potAt.x << "," << potAt.y;

    // The second pot lies under the shade.
    tapPot(2);
    frames(2);
    EXPECT_EQ(tutorial(), overlay.get());

    tapPot(1);
    frames(2);
    // A single entry also proves that the earlier tap on the second pot opened nothing.
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 1, 0}}));
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_TRUE(overlay->isClosed());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
}

TEST_F(MapTutorialTest, AfterTheFirstClearItPointsAtTheSecondPotAndTheMapMovesOnWhenItCloses) {
    clearedUpTo(1);
    // Set before the map opens, so that it is built as on the return from a newly cleared stage 1.
    EpisodeMain::m_UpdateStage = 1;
    EpisodeMain::m_PlayedStage = 1;
    ASSERT_NE(openMap(), nullptr);
    seconds(1.5);
    loom::RefPtr<GameTutorial> overlay(tutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, GAME_TUTORIAL_SECOND_POT);
    EXPECT_EQ(overlay->holes.size(), 1u);

    // The page moves on at any touch.
    input()->tap(loom::Vec2(900, 600));
    frames(2);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    EXPECT_NE(list()->getChildByName(EpisodeMain::kTutorialArrowName), nullptr) << "the map points on";
    EXPECT_TRUE(opened.empty());
}

}  // namespace
