/*
 * Opens the rankings page on a map, finds its "getRanking" requests in the network queue and runs
 * their callbacks by hand, then inspects the list the page builds. The usual path is openPage(),
 * perhaps a tab choice, answer(lastRequest(), ...), then place(), rows(), textsOf() and shows() on
 * the result. Until a reply is accepted the page has no list, so the lookup helpers return null or
 * nothing instead of failing. Tests that open several pages take each one off the map before
 * opening the next.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "../map/PanelTestSupport.h"
#include "app/GameScreens.h"
#include "core/ProgressPopup.h"
#include "core/PuzzleStage.h"
#include "foundation/ButtonGroup.h"
#include "map/RankContent.h"
#include "map/RankListItem.h"
#include "map/RankPhoto.h"
#include "map/TopListItem.h"

namespace {

using maptest::MapTest;

// A rankings page on the open map, with the player's ids set; requests stay in the queue until
// the test answers them.
class RankContentTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // 55 is also the amount the stage board shows when the player stands alone on the podium.
        playerAt(55);
        player()->userId = "me";
        openMap();
    }
    void TearDown() override {
        // The page is let go before the map beneath it is torn down, and the hooks are cleared so
        // that one installed by a test does not reach the next.
        page = nullptr;
        MapPanelHooks::clear();
        MapTest::TearDown();
    }

    RankContent* openPage() {
        page = RankContent::create();
        map()->addChild(page.get());
        // The frame lets the page enter the scene; its first ranking request is in the queue
        // afterwards.
        frames(1);
        return page.get();
    }

    // The pointers are borrowed from the queue. A test that needs a request for longer must hold
    // its own reference, as the one for a page already gone does.
    std::vector<NetworkRequest*> rankingRequests() const {
        std::vector<NetworkRequest*> found;
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == "getRanking") found.push_back(request.get());
        return found;
    }
    NetworkRequest* lastRequest() const {
        const std::vector<NetworkRequest*> requests = rankingRequests();
        return requests.empty() ? nullptr : requests.back();
    }
    static void answer(NetworkRequest* request, bool ok, const std::string& text) {
        // A fatal assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(request, nullptr);
        rapidjson::Document reply;
        reply.Parse(text.c_str());
        // The callback runs at once and the document dies on return, so the page has to copy
        // whatever it keeps from the reply.
        request->callback(ok, reply);
    }
    // A reply of `count` entries ids "u1".."uN", amount 100 - i, rank 0 from the fifth on.
    static std::string replyOf(int count, const std::string& ownAt = "") {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            // ownAt is a place written as text: "3" gives the third entry the player's id "me",
            // and the empty default matches no place.
            const std::string id = std::to_string(i) == ownAt ? "me" : "u" + std::to_string(i);
            if (!list.empty()) list += ",";
            // Names have three words, such as "Player 5 X", so the tests can see that the board
            // shows just the first.
            list += R"({"userid":")" + id + R"(","amount":)" + std::to_string(100 - i) +
                    R"(,"name":"Player )" + std::to_string(i) + R"( X","rank":)" +
                    std::to_string(i >= 5 ? 0 : i) + "}";
        }
        return R"({"ranklist":[)" + list + "]}";
    }

    TopListItem* podium() const {
        ListScrollView* list = page ? page->getList() : nullptr;
        if (!list) return nullptr;
        for (loom::Node* child : list->getChildren())
            if (auto* top = dynamic_cast<TopListItem*>(child)) return top;
        return nullptr;
    }
    // Rows come in the list's child order, which the tests read as top to bottom: with five
    // entries rows()[1] is fifth place.
    std::vector<RankListItem*> rows() const {
        std::vector<RankListItem*> found;
        ListScrollView* list = page ? page->getList() : nullptr;
        if (!list) return found;
        for (loom::Node* child : list->getChildren())
            if (auto* row = dynamic_cast<RankListItem*>(child)) found.push_back(row);
        return found;
    }
    // Looks at direct children only, in child order, so a result tells both which texts a node has
    // and their sequence. A null node gives no texts, which lets a missing podium place be
    // compared like any other.
    static std::vector<std::string> textsOf(const loom::Node* node) {
        std::vector<std::string> texts;
        if (!node) return texts;
        for (loom::Node* child : node->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child)) texts.push_back(box->getText());
        return texts;
    }
    static bool shows(const loom::Node* node, const std::string& path) {
        if (!node) return false;
        for (loom::Node* child : node->getChildren())
            if (picturePath(child) == path) return true;
        return false;
    }
    // The podium's entry at place 1..3.
    loom::Node* place(int rank) const {
        // Null when there is no podium or the place is not filled; shows() and textsOf() both
        // accept that.
        return podium() ? podium()->getChildByTag(TopListItem::kEntryTagBase + rank) : nullptr;
    }
    bool progressShown() const {
        loom::Scene* scene = manager->getCurrentScene();
        // The cast makes sure that what sits under the tag really is the progress popup.
        return scene && dynamic_cast<ProgressPopup*>(scene->getChildByTag(GameManager::kProgressTag));
    }

    // A strong reference, so the page can still be read after removeFromParent().
    loom::RefPtr<RankContent> page;
};

TEST_F(RankContentTest, EnteringAsksForTheWorldStageRanking) {
    openPage();
    ASSERT_EQ(rankingRequests().size(), 1u);
    EXPECT_EQ(lastRequest()->getParam("type"), "1");
    EXPECT_EQ(lastRequest()->getParam("category"), "1");
    EXPECT_TRUE(lastRequest()->offlineCapable);
    EXPECT_EQ(page->rankType, 1);
    EXPECT_EQ(page->category, 1);
    // Tabs count from 0 but the request parameters from 1, so tab 0 is sent as "1".
    EXPECT_EQ(page->typeGroup->getSelectIndex(), 0);
    EXPECT_EQ(page->categoryGroup->getSelectIndex(), 0);
    EXPECT_TRUE(progressShown());
}

TEST_F(RankContentTest, TabChoicesAskOnlyForANewList) {
    struct Step {
        const char* label;
        bool scopeTab;
        int index;  // 0-based tab
        bool asks;
        const char* type;
        const char* category;
    };
    // One continuous run, each step starting from the tabs the last one left. Choosing the friends
    // scope while the jigsaw board is open asks for category "1", because a change of scope goes
    // back to the stage board.
    const Step steps[] = {
        {"same board again", false, 0, false, "", ""},
        {"jigsaw board", false, 1, true, "1", "2"},
        {"jigsaw again", false, 1, false, "", ""},
        {"same scope again", true, 0, false, "", ""},
        {"friends reloads the stage board", true, 1, true, "2", "1"},
        {"friends again", true, 1, false, "", ""},
        {"back to world", true, 0, true, "1", "1"},
    };
    openPage();
    answer(lastRequest(), true, replyOf(1));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const size_t before = rankingRequests().size();
        ButtonGroup* group = step.scopeTab ? page->typeGroup.get() : page->categoryGroup.get();
        group->setSelectIndex(step.index, false);
        ASSERT_EQ(rankingRequests().size(), before + (step.asks ? 1 : 0));
        // Steps that ask for nothing have empty parameters, so there is nothing more to compare.
        if (!step.asks) continue;
        EXPECT_EQ(lastRequest()->getParam("type"), step.type);
        EXPECT_EQ(lastRequest()->getParam("category"), step.category);
        // The board tab itself must follow the request; after a change of scope it has to be back
        // at 0.
        EXPECT_EQ(page->categoryGroup->getSelectIndex(), std::string(step.category) == "1" ? 0 : 1);
        answer(lastRequest(), true, replyOf(1));
    }
}

TEST_F(RankContentTest, RepliesFillThePodiumAndTheRows) {
    struct Case {
        int entries;
        int podiumPlaces;
        std::vector<std::string> rowRanks;
    };
    // The first three entries go to the podium and rows start at place 4, so three entries leave
    // no rows and six leave "4", "5" and "6".
    const Case cases[] = {
        {1, 1, {}}, {2, 2, {}}, {3, 3, {}}, {4, 3, {"4"}}, {6, 3, {"4", "5", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        openPage();
        answer(lastRequest(), true, replyOf(c.entries));
        ASSERT_NE(podium(), nullptr);
        for (int rank = 1; rank <= 3; ++rank)
            EXPECT_EQ(place(rank) != nullptr, rank <= c.podiumPlaces) << rank;
        std::vector<std::string> shownRanks;
        // A row's first text is its rank. A row with no texts yields an empty string, so it fails
        // the comparison instead of being indexed out of range.
        for (RankListItem* row : rows()) shownRanks.push_back(textsOf(row).empty() ? "" : textsOf(row)[0]);
        EXPECT_EQ(shownRanks, c.rowRanks);
        // The page keeps all entries of the reply here, those on the podium included.
        EXPECT_EQ(page->rows.size(), static_cast<size_t>(c.entries));
        EXPECT_FALSE(progressShown());
        page->removeFromParent();
    }
}

TEST_F(RankContentTest, PodiumAndRowsShowNamesScoresAndTheBoard) {
    openPage();
    // This queues a second request; lastRequest() is then the jigsaw one, and the stage one stays
    // unanswered.
    page->categoryGroup->setSelectIndex(1, false);
    answer(lastRequest(), true, replyOf(5));
    // Podium texts run name, rank, amount, while a row has rank, name, amount. Place 1 has amount
    // 100 - 1 = 99.
    EXPECT_EQ(textsOf(place(1)), (std::vector<std::string>{"Player", "1", "99"}));
    EXPECT_EQ(textsOf(place(2)), (std::vector<std::string>{"Player", "2", "98"}));
    EXPECT_TRUE(shows(place(1), "images/navigate/icon_rank1.png"));
    EXPECT_TRUE(shows(place(3), "images/navigate/icon_rank3.png"));
    ASSERT_EQ(rows().size(), 2u);
    RankListItem* fifth = rows()[1];
    EXPECT_EQ(fifth->getTag(), 5) << "tagged by its place in the list";
    EXPECT_EQ(textsOf(fifth), (std::vector<std::string>{"5", "Player", "95"}));
    EXPECT_TRUE(shows(fifth, "images/navigate/icon_puzzle.png"));
    // Five entries need 68 * 5 + 40 = 380, less than the view, so the content is 390 high. Row 4
    // starts 244 below its top and row 5 another 68 lower, at 78.
    EXPECT_EQ(fifth->getPosition().y, 390 - 68 - 244);
    // Rows in view get their photo frame; the podium has its own.
    EXPECT_TRUE(fifth->isBuilt());
    EXPECT_TRUE(shows(fifth, RankPhoto::kFrame));
    EXPECT_TRUE(shows(place(1), RankPhoto::kFrame));
}

TEST_F(RankContentTest, EveryRowPartlyInViewIsShownWhileScrolling) {
    openPage();
    answer(lastRequest(), true, replyOf(20));
    ListScrollView* list = page->getList();
    ASSERT_NE(list, nullptr);
    const float view = list->getContentSize().height;
    const float content = list->getInnerContainerSize().height;
    ASSERT_EQ(view, 390);
    ASSERT_EQ(content, 68 * 20 + 40);
    // How far down the list is scrolled; 560 leaves the last 20 points of row 8 at the top.
    for (float scrolled : {0.0f, 300.0f, 560.0f, 579.0f, 1000.0f}) {
        SCOPED_TRACE(scrolled);
        // At 0 the container lies at 390 - 1400 = -1010, its top level with the view's top, and
        // scrolling down raises it. Row 8 starts 244 + 4 * 68 = 516 down and ends at 580, so 579
        // leaves one point of it in view.
        list->setInnerContainerPosition(loom::Vec2(0, view - content + scrolled));
        for (RankListItem* row : rows()) {
            // A row's top and bottom, counted down from the top of the content.
            const float top = content - row->getPositionY();
            const float bottom = top + row->getContentSize().height;
            // Strict on both sides: a row that merely touches an edge of the view does not count
            // as in view.
            const bool inView = top < scrolled + view && bottom > scrolled;
            // Rows out of view are not checked, so the list is free to keep them built or not.
            if (inView) {
                EXPECT_TRUE(row->isVisible() && row->isBuilt()) << "row " << row->getTag();
            }
        }
    }
}

TEST_F(RankContentTest, ServersRankShowsOnRowsFromTheFifthOn) {
    openPage();
    answer(lastRequest(), true,
           R"({"ranklist":[{"userid":"a"},{"userid":"b"},{"userid":"c"},{"userid":"d","rank":0},
               {"userid":"e","rank":12},{"userid":"f","rank":0}]})");
    std::vector<std::string> ranks;
    for (RankListItem* row : rows()) ranks.push_back(textsOf(row)[0]);
    // The fourth and sixth entries have rank 0 and show their places, while the fifth shows the
    // server's 12. The first three go to the podium and are not among these rows.
    EXPECT_EQ(ranks, (std::vector<std::string>{"4", "12", "6"}));
}

TEST_F(RankContentTest, PlayersOwnEntryIsHighlighted) {
    struct Case {
        std::string ownAt;
        int ownPlace;  // podium place, 0 when on a row
        std::string ownRowId;
    };
    const Case cases[] = {{"1", 1, ""}, {"3", 3, ""}, {"5", 0, "me"}, {"", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownAt);
        openPage();
        answer(lastRequest(), true, replyOf(6, c.ownAt));
        // For "3" the third place alone is highlighted; for "5" no place is, and the row whose id
        // is "me" is highlighted instead.
        for (int rank = 1; rank <= 3; ++rank)
            EXPECT_EQ(shows(place(rank), TopListItem::kOwnHighlight), rank == c.ownPlace) << rank;
        for (RankListItem* row : rows())
            EXPECT_EQ(shows(row, RankListItem::kOwnHighlight), row->userId == "me") << row->userId;
        page->removeFromParent();
    }
}

TEST_F(RankContentTest, FailedOrEmptyAnswersShowThePlayerAloneAsMe) {
    struct Case {
        const char* label;
        int boardTab;
        bool ok;
        const char* reply;
        std::string amount;
    };
    auto jigsaw = std::make_shared<PuzzleStage>();
    // With both times set, this puzzle gives the amount of 2 that the jigsaw case expects, which
    // tells it apart from the stage boards' 55.
    jigsaw->stage = 10;
    jigsaw->play1time = 30;
    jigsaw->play2time = 50;
    player()->puzzles.push_back(jigsaw);
    const Case cases[] = {
        {"failed stage board", 0, false, "{}", "55"},
        {"empty stage board", 0, true, R"({"ranklist":[]})", "55"},
        {"malformed stage board", 0, true, R"({"ranklist":"none"})", "55"},
        {"failed jigsaw board", 1, false, "{}", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        openPage();
        if (c.boardTab) page->categoryGroup->setSelectIndex(c.boardTab, false);
        answer(lastRequest(), c.ok, c.reply);
        EXPECT_EQ(textsOf(place(1)), (std::vector<std::string>{"Me", "1", c.amount}));
        EXPECT_TRUE(shows(place(1), TopListItem::kOwnHighlight));
        EXPECT_EQ(place(2), nullptr);
        EXPECT_TRUE(rows().empty());
        // The lone player is made up for the podium and is not stored as a row of the reply.
        EXPECT_TRUE(page->rows.empty());
        page->removeFromParent();
    }
}

// With two requests pending, a reply counts only if it belongs to the board now chosen. The stage
// reply holds five good entries and still builds no list, and the progress popup stays up until
// the jigsaw reply arrives.
TEST_F(RankContentTest, AnswerToAnEarlierTabIsNotShown) {
    openPage();
    NetworkRequest* stageRequest = lastRequest();
    page->categoryGroup->setSelectIndex(1, false);
    NetworkRequest* jigsawRequest = lastRequest();
    ASSERT_NE(stageRequest, jigsawRequest);
    answer(stageRequest, true, replyOf(5));
    EXPECT_EQ(page->getList(), nullptr);
    EXPECT_TRUE(page->rows.empty());
    EXPECT_TRUE(progressShown());
    answer(jigsawRequest, true, replyOf(2));
    ASSERT_NE(podium(), nullptr);
    EXPECT_EQ(page->rows.size(), 2u);
    EXPECT_TRUE(shows(place(1), "images/navigate/icon_rank1.png"));
    EXPECT_FALSE(progressShown());
}

TEST_F(RankContentTest, AnswerAfterThePageIsGoneShowsNothing) {
    openPage();
    NetworkRequest* request = lastRequest();
    loom::RefPtr<NetworkRequest> held(request);
    // A plain pointer, valid for as long as the held request keeps the page alive through its
    // callback.
    RankContent* gone = page.get();
    page->removeFromParent();
    page = nullptr;  // the request alone keeps the page now
    answer(request, true, replyOf(5));
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(gone->getList(), nullptr);
    frames(2);
}

TEST_F(RankContentTest, PortraitListLeavesRoomForTheBottomInset) {
    struct Case {
        int width, height, inset;
        int listHeight;
    };
    // Landscape gives 390 whatever the inset; portrait gives 1100 - 280 = 820, and 770 with an
    // inset of 50. The list's y is that height plus 214, negated.
    const Case cases[] = {{1100, 640, 0, 390}, {640, 1100, 0, 820}, {640, 1100, 50, 770}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inset + c.height);
        // Screen size and inset are set before the page opens, so that it is laid out with them.
        config->setContentSize(c.width, c.height);
        config->bottomInset = c.inset;
        openPage();
        answer(lastRequest(), true, replyOf(2));
        ListScrollView* list = page->getList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getContentSize().height, c.listHeight);
        EXPECT_EQ(list->getPosition(), loom::Vec2(147, static_cast<float>(-c.listHeight - 214)));
        page->removeFromParent();
    }
    config->bottomInset = 0;
}

TEST_F(RankContentTest, DrawerOpensThePageThroughItsHook) {
    GameScreens::install();
    loom::Node* made = MapPanelHooks::rankContent ? MapPanelHooks::rankContent() : nullptr;
    EXPECT_NE(dynamic_cast<RankContent*>(made), nullptr);
    // The fixture's own TearDown names only MapPanelHooks, so this other set is cleared here.
    EpisodeMainHooks::clear();
}

}  // namespace
