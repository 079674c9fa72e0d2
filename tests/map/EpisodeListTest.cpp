/*
 * Checks the episode list in the map's drawer: where its cards sit, what they show, how completed
 * jigsaw sizes are counted and which taps load another map. Most tests set the player's episode
 * and the number of opened episodes, open the drawer's map tab and then find cards by episode
 * number. Taps are judged by the load requests they leave in the network queue. The counting and
 * the placing are also called directly through the rules class, which needs no open list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PanelTestSupport.h"
#include "core/PuzzleStage.h"
#include "foundation/ButtonGroup.h"
#include "map/EpisodeListRules.h"
#include "map/MapListItem.h"
#include "map/NavigateContent.h"

namespace {

using maptest::PanelTest;
using maptest::picturePath;

// Opens the list inside a real map scene and reads a card through its child nodes, so the checks
// depend on what was actually added to the card.
class EpisodeListTest : public PanelTest {
protected:
    // The player on `episode` with episodes 1..opened unlocked; the drawer opened on the map tab.
    ListScrollView* openList(int episode, int openedEpisodes) {
        // The best stage is set one below the last stage of the opened episodes, so the newest
        // opened episode is not yet cleared.
        playerAt(config->getLastStage(openedEpisodes) - 1, episode, 5, openedEpisodes);
        openMap();
        afterGuard();
        tapNode(drawer()->tabGroup->getButtons()[0].get());
        seconds(0.4);
        // A missing or different panel gives null instead of a bad pointer, so callers assert on
        // the result before they use it.
        auto* content = drawer()->contentNode->getChildren().empty()
                            ? nullptr
                            : dynamic_cast<NavigateContent*>(drawer()->contentNode->getChildren()[0]);
        return content ? content->getList() : nullptr;
    }
    // Cards carry their episode number as tag. A null list is passed through as a null card.
    static MapListItem* card(ListScrollView* list, int episode) {
        return list ? dynamic_cast<MapListItem*>(list->getChildByTag(episode)) : nullptr;
    }
    // Texts come back in child order, so a comparison also fixes the order in which the card adds
    // them.
    static std::vector<std::string> texts(const MapListItem* item) {
        std::vector<std::string> found;
        for (TextBox* box : childrenOf<TextBox>(item)) found.push_back(box->getText());
        return found;
    }
    static bool hasPicture(const MapListItem* item, const std::string& path) {
        for (loom::Node* child : item->getChildren())
            if (picturePath(child) == path) return true;
        return false;
    }
    // A size counts as completed when its play time is above zero, so a time of 0 here leaves that
    // size open.
    void addJigsawRecord(int stage, int time1, int time2, int time3) {
        auto record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        record->play1time = time1;
        record->play2time = time2;
        record->play3time = time3;
        player()->puzzles.push_back(record);
    }
};

TEST_F(EpisodeListTest, ListsAllEpisodesWithTheCurrentOneCentred) {
    struct CentreCase {
        int episode;
        int opened;
    };
    const CentreCase cases[] = {{1, 1}, {5, 7}, {20, 20}, {36, 36}};
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.episode);
        // Drops the player left by the previous case, so each case builds its state afresh.
        UserInfo::destroyInstance();
        ListScrollView* list = openList(c.episode, c.opened);
        ASSERT_NE(list, nullptr);
        const int height = 640 - 100;
        EXPECT_EQ(list->getContentSize(), loom::Size2(470, height));
        EXPECT_EQ(list->getPosition(), loom::Vec2(158, -height - 78));
        EXPECT_EQ(list->getTotalCount(), 36);
        for (int episode = 1; episode <= 36; ++episode) {
            MapListItem* item = card(list, episode);
            ASSERT_NE(item, nullptr) << episode;
            EXPECT_EQ(item->getAnchorPoint(), loom::Vec2(0, 1));
            // Cards are 155 apart, counted down from 36 x 155 = 5580. Their anchor is the top left
            // corner, so episode 1 starts at 5580 and episode 36 at 155, with its card reaching
            // down to 15.
            EXPECT_EQ(item->getPosition(), loom::Vec2(0, 5580 - 155 * (episode - 1))) << episode;
        }
        // The current card lies wholly inside the window.
        const float top = card(list, c.episode)->getPositionY() + list->getInnerContainerPosition().y;
        EXPECT_LE(top, height);
        EXPECT_GE(top - 140, 0);
    }
}

TEST_F(EpisodeListTest, EachCardShowsItsEpisodeAndWhetherItTakesTaps) {
    struct CardCase {
        const char* name;
        int episode;
        const char* background;
        bool locked;
        bool enabled;
        const char* stages;
        const char* jigsaws;
    };
    // The player is on episode 3 with episodes 1..4 opened.
    const CardCase cases[] = {
        {"an opened episode", 1, "images/navigate/cbg_map.png", false, true, "1-10", "0/3"},
        {"the current episode", 3, "images/navigate/cbg_map_select.png", false, false, "21-40", "0/6"},
        {"the last opened one", 4, "images/navigate/cbg_map.png", false, true, "41-60", "0/6"},
        {"not opened yet", 5, "images/navigate/cbg_map.png", true, false, "61-80", "0/6"},
    };
    ListScrollView* list = openList(3, 4);
    ASSERT_NE(list, nullptr);
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapListItem* item = card(list, c.episode);
        ASSERT_NE(item, nullptr);
        // Makes sure that the card's content exists before it is read. Exactly three texts are
        // expected below, so a repeated call must not leave a second set on the card.
        item->onInit();
        ASSERT_NE(item->cardButton, nullptr);
        EXPECT_EQ(picturePath(item->cardButton->getSheet()), c.background);
        EXPECT_EQ(item->getContentSize(), loom::Size2(460, 140));
        EXPECT_EQ(item->cardButton->getPosition(), loom::Vec2(230, 70));
        EXPECT_EQ(item->cardButton->isEnabled(), c.enabled);
        EXPECT_TRUE(hasPicture(item, MapListItem::thumbnailFor(c.episode)));
        EXPECT_EQ(hasPicture(item, "images/navigate/lock_map.png"), c.locked);
        EXPECT_TRUE(hasPicture(item, "images/navigate/icon_stage.png"));
        EXPECT_TRUE(hasPicture(item, "images/navigate/icon_puzzle.png"));
        EXPECT_EQ(texts(item),
                  (std::vector<std::string>{LanguageManager::getInstace()->getEpisodeName(c.episode),
                                            c.stages, c.jigsaws}));
    }
}

TEST_F(EpisodeListTest, CompletedJigsawSizesCountTowardsTheEpisode) {
    playerAt(25, 3);
    const std::vector<int> first = config->getPuzzleStage(1);
    const std::vector<int> third = config->getPuzzleStage(3);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 2u);
    addJigsawRecord(first[0], 40, 0, 300);
    addJigsawRecord(third[0], 1, 1, 1);
    addJigsawRecord(third[1], 0, 9, 0);
    struct CountCase {
        int episode;
        int owned;
        int total;
    };
    // Episode 3 adds the three sizes of its first jigsaw and one of its second, 4 of 6. Episodes 2
    // and 36 have no records and still report their full totals.
    const CountCase cases[] = {{1, 2, 3}, {2, 0, 3}, {3, 4, 6}, {36, 0, 6}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.episode);
        const MapListInfo info = EpisodeListRules::infoFor(c.episode);
        EXPECT_EQ(info.episode, c.episode);
        EXPECT_EQ(info.pieceOwned, c.owned);
        EXPECT_EQ(info.pieceTotal, c.total);
    }
}

// A load is queued for an episode that is both opened and not the current one. The empty lists
// stand for taps that must leave no request.
TEST_F(EpisodeListTest, OnlyAnotherOpenedEpisodesCardLoadsItsMap) {
    struct TapCase {
        const char* name;
        int episode;
        std::vector<int> loads;
    };
    const TapCase cases[] = {
        {"another opened episode", 2, {2}},
        {"the current episode", 3, {}},
        {"an episode not opened yet", 5, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::destroyInstance();
        NetworkHandler::getInstance()->queue.clear();
        ListScrollView* list = openList(3, 4);
        ASSERT_NE(list, nullptr);
        MapListItem* item = card(list, c.episode);
        ASSERT_NE(item, nullptr);
        afterGuard();
        tapNode(item->cardButton.get());
        EXPECT_EQ(loadedEpisodes(), c.loads);
        // The progress overlay takes taps, so it is taken down before the next case uses the
        // screen.
        manager->hideProgress();
    }
}

TEST_F(EpisodeListTest, ACardNeverLoadsAnEpisodeThatIsLockedNow) {
    ListScrollView* list = openList(3, 4);
    ASSERT_NE(list, nullptr);
    MapListItem* item = card(list, 4);
    ASSERT_NE(item, nullptr);
    // The player state was rebuilt with fewer episodes while the list was open.
    player()->episodes.resize(3);
    // The handler is called directly because the card was built while episode 4 was open. It has
    // to look at the player's episodes at the moment of the tap and not rely on the state it was
    // drawn with.
    item->onChangeEpisodeHandler();
    EXPECT_TRUE(loadedEpisodes().empty());
}

TEST(EpisodeListRulesTable, HeightsAndCardPlaces) {
    struct HeightCase {
        int height;
        int bottom;
        bool landscape;
        int list;
    };
    // Landscape leaves 100 of the height free and portrait 123, with the bottom margin taken off
    // as well: 1280 - 20 - 123 = 1137.
    const HeightCase heights[] = {{640, 0, true, 540}, {1280, 0, false, 1157}, {1280, 20, false, 1137}};
    for (const HeightCase& c : heights)
        EXPECT_EQ(EpisodeListRules::listHeight(c.height, c.bottom, c.landscape), c.list) << c.height;
    struct PlaceCase {
        int listHeight;
        int episode;
        int top;
    };
    // Cards hang from the greater of the list height and the 5580 that 36 cards need. A window of
    // 540 therefore starts at 5580, while one of 6000 starts at 6000 and puts episode 2 at 6000 -
    // 155 = 5845.
    const PlaceCase places[] = {{540, 1, 5580}, {540, 36, 155}, {6000, 1, 6000}, {6000, 2, 5845}};
    for (const PlaceCase& c : places)
        EXPECT_EQ(EpisodeListRules::cardTop(c.listHeight, 36, c.episode), c.top) << c.episode;
}

}  // namespace
