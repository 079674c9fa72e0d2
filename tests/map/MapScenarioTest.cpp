#include <gtest/gtest.h>

#include "MapTestSupport.h"

namespace {

using maptest::MapTest;
using maptest::Opened;

// The map as the game reaches it: the game manager switches to it, the player taps pots.
class MapScenarioTest : public MapTest {};

TEST_F(MapScenarioTest, OpensTheMapAndTapsAPlayableAndALockedPot) {
    playerAt(3);
    for (int stage = 1; stage <= 3; ++stage) addRecord(stage, 3);
    EpisodeMain::m_PlayedStage = 3;
    manager->changeScene(SCENE_EPISODE);
    frames(2);
    ASSERT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    ASSERT_NE(map(), nullptr);
    seconds(0.5);  // the popup sequence has nothing to show
    EXPECT_TRUE(map()->popupsFinished);

    // A locked pot: nothing opens.
    tapPot(6);
    frames(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(manager->getPopupTags().empty());

    // The playable pot: its stage-start card, recorded by the game manager on the scene.
    tapPot(4);
    frames(2);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 4, 0}}));
    const std::vector<int> tags = manager->getPopupTags();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_GE(tags[0], 1000);
    EXPECT_EQ(manager->getCurrentScene()->getChildByTag(tags[0]), openCard());
    EXPECT_EQ(openCard()->getLocalZOrder(), GameManager::kPopupOrder);

    // While the card is up, taps behind it reach no pot.
    tapPot(2);
    EXPECT_EQ(opened.size(), 1u);

    // The back key closes the card; the map takes taps again.
    seconds(0.5);
    input()->keyReleased(loom::KeyCode::Back);
    seconds(0.5);
    EXPECT_TRUE(manager->getPopupTags().empty());
    tapPot(2);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 4, 0}, {"stage_start", 2, 0}}));

    // Off to the stage: the map's notes for this visit are spent.
    EpisodeMain::m_UpdateStage = 4;
    manager->changeScene(SCENE_STAGE);
    frames(2);
    EXPECT_EQ(EpisodeMain::m_PlayedStage, 0);
    EXPECT_EQ(EpisodeMain::m_UpdateStage, 0);
}

}  // namespace
