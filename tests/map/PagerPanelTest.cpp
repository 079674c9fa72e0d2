/*
 * Checks the pager that moves the map between episodes: its layout, when its two buttons are
 * enabled and which episode a tap loads. Each test puts the player on an episode, with or without
 * a record for its last stage, opens the map and reads the PagerPanel. Taps are judged by the
 * episodes that loadedEpisodes() reports, not by a change of the map. PagerRules, which works out
 * the target episodes, is tested separately with plain numbers.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "map/PagerRules.h"

namespace {

using maptest::PanelTest;
using maptest::picturePath;

class PagerPanelTest : public PanelTest {
protected:
    // The player on `episode` with its last stage cleared or not.
    void onEpisode(int episode, bool lastCleared) {
        // The last stage comes from the config, so the tests do not depend on how many stages an
        // episode has. Its record is what decides whether the right button is enabled.
        const int last = config->getLastStage(episode);
        playerAt(last, episode);
        if (lastCleared) addRecord(last, 3);
    }
};

TEST_F(PagerPanelTest, BuildsTheButtonsAroundTheEpisodeNumber) {
    onEpisode(4, false);
    openMap();
    PagerPanel* pager = pagerPanel();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getPosition(), MapLayout::pagerPanel(MapLayout::current()));
    ASSERT_FALSE(pager->getChildren().empty());
    // The plate is expected as the first child, ahead of the buttons and the number.
    EXPECT_EQ(picturePath(pager->getChildren()[0]), "images/panels/bg_pager_panel.png");
    ASSERT_NE(pager->leftButton, nullptr);
    ASSERT_NE(pager->rightButton, nullptr);
    EXPECT_EQ(picturePath(pager->leftButton->getSheet()), "images/panels/btn_pager_left.png");
    EXPECT_EQ(picturePath(pager->rightButton->getSheet()), "images/panels/btn_pager_right.png");
    // The buttons stand 51 to either side of the number, which has its box of 60 centred at 0.
    EXPECT_EQ(pager->leftButton->getPosition(), loom::Vec2(-51, 0));
    EXPECT_EQ(pager->rightButton->getPosition(), loom::Vec2(51, 0));
    ASSERT_NE(pager->episodeLabel, nullptr);
    EXPECT_EQ(pager->episodeLabel->getPosition(), loom::Vec2(0, 0));
    EXPECT_EQ(pager->episodeLabel->getBoxWidth(), 60);
    EXPECT_EQ(text(pager->episodeLabel.get()), "4");
}

TEST_F(PagerPanelTest, TheButtonsFollowTheCurrentEpisode) {
    struct StateCase {
        int episode;
        bool lastCleared;
        bool left;
        bool right;
    };
    // The left button needs an episode before this one, so it is off on episode 1. The right
    // button needs the last stage cleared and a following episode: clearing turns it on for 1, 2
    // and 35, but on 36, the last one, it stays off.
    const StateCase cases[] = {
        {1, false, false, false}, {1, true, false, true}, {2, false, true, false},
        {2, true, true, true},    {35, true, true, true}, {36, true, true, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "episode " << c.episode << (c.lastCleared ? " cleared" : ""));
        UserInfo::destroyInstance();
        onEpisode(c.episode, c.lastCleared);
        openMap();
        PagerPanel* pager = pagerPanel();
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->leftButton->isEnabled(), c.left);
        EXPECT_EQ(pager->rightButton->isEnabled(), c.right);
    }
}

TEST_F(PagerPanelTest, WithoutAnEpisodeRecordTheLabelIsEmptyAndTheButtonsLoadTheFirstEpisode) {
    playerAt(0, 1);
    // The record is removed after playerAt() and before openMap(), so the pager is built without
    // an episode.
    player()->currentEpisode = nullptr;
    openMap();
    PagerPanel* pager = pagerPanel();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(text(pager->episodeLabel.get()), "");
    EXPECT_TRUE(pager->leftButton->isEnabled());
    EXPECT_TRUE(pager->rightButton->isEnabled());
    // Both handlers fall back to episode 1, and the list {1, 1} shows one load for each call.
    pager->onLeftBtnHandler();
    pager->onRightBtnHandler();
    EXPECT_EQ(loadedEpisodes(), (std::vector<int>{1, 1}));
}

TEST_F(PagerPanelTest, TappingAButtonLoadsTheNeighbouringEpisode) {
    struct TapCase {
        const char* name;
        int episode;
        bool lastCleared;
        bool left;
        std::vector<int> loads;
    };
    // An empty list means that the tap loads nothing because the button is disabled. Otherwise the
    // target is one episode away: left on 9 loads 8, right on 3 loads 4.
    const TapCase cases[] = {
        {"left on episode 1 is disabled", 1, true, true, {}},
        {"left on episode 2", 2, false, true, {1}},
        {"left on episode 9", 9, false, true, {8}},
        {"right before the last stage is cleared", 3, false, false, {}},
        {"right once it is cleared", 3, true, false, {4}},
        {"right on episode 36", 36, true, false, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::destroyInstance();
        // The network handler is a singleton, so requests of the previous case are cleared before
        // this one begins.
        NetworkHandler::getInstance()->queue.clear();
        onEpisode(c.episode, c.lastCleared);
        openMap();
        PagerPanel* pager = pagerPanel();
        ASSERT_NE(pager, nullptr);
        afterGuard();
        tapNode(c.left ? pager->leftButton.get() : pager->rightButton.get());
        EXPECT_EQ(loadedEpisodes(), c.loads);
        // Hides the progress display before the next case opens a map and taps there.
        manager->hideProgress();
    }
}

TEST(PagerRulesTable, TargetsNeverLeaveTheFirstEpisode) {
    struct TargetCase {
        bool hasEpisode;
        int episode;
        int left;
        int right;
    };
    // Left is one less but at least 1, so 1 stays 1 and 20 gives 19. Right is one more, so 20
    // gives 21 and 0 gives 1. Without an episode both are 1 and the number is ignored, as the case
    // with 7 shows.
    const TargetCase cases[] = {
        {true, 1, 1, 2},    {true, 2, 1, 3},  {true, 3, 2, 4},
        {true, 20, 19, 21}, {false, 7, 1, 1}, {true, 0, 1, 1},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.episode);
        EXPECT_EQ(PagerRules::leftTarget(c.hasEpisode, c.episode), c.left);
        EXPECT_EQ(PagerRules::rightTarget(c.hasEpisode, c.episode), c.right);
    }
}

}  // namespace
