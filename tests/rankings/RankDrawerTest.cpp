/*
 * Reaches the rankings page as a player does, by tapping the drawer's tabs, and answers its queued
 * requests by hand. The ranking tab must be tapped first, since page() finds nothing until the
 * drawer holds the page. Requests are gathered in a list that keeps them alive, so tests can count
 * all those seen so far and answer one even after the drawer has closed.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "../map/PanelTestSupport.h"
#include "core/ProgressPopup.h"
#include "foundation/ButtonGroup.h"
#include "map/RankContent.h"
#include "map/TopListItem.h"

namespace {

using maptest::PanelTest;

// The rankings page as the drawer opens it, driven by taps.
class RankDrawerTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The drawer gets its rankings page from this hook, so it is set before the map opens.
        MapPanelHooks::rankContent = []() -> loom::Node* { return RankContent::create(); };
        playerAt(25, 3);
        player()->userId = "me";
        openMap();
    }

    void tapRankingTab() {
        afterGuard();
        tapNode(drawer()->tabGroup->getButtons()[2].get());
    }
    void tapBoardTab(int index) {
        ASSERT_NE(page(), nullptr);
        afterGuard();
        tapNode(page()->categoryGroup->getButtons()[index].get());
    }
    // The page is the first child of the drawer's content node. The result is null when that node
    // is missing or empty, or when its first child is some other kind of page.
    RankContent* page() const {
        loom::Node* content = drawer()->contentNode.get();
        return content && !content->getChildren().empty()
                   ? dynamic_cast<RankContent*>(content->getChildren()[0])
                   : nullptr;
    }
    // Every ranking request seen in the queue so far, oldest first; the queue itself lets answered
    // requests go.
    std::vector<NetworkRequest*> rankingRequests() {
        // Requests are noticed only when this runs, so it has to be called while a new one is
        // still in the queue.
        for (const auto& request : NetworkHandler::getInstance()->queue) {
            if (request->cmd != "getRanking") continue;
            bool known = false;
            // Comparing addresses works because the list holds a reference to each request: none
            // is freed, so a later request cannot turn up at a known address.
            for (const auto& seenRequest : seen) known = known || seenRequest.get() == request.get();
            if (!known) seen.emplace_back(request.get());
        }
        std::vector<NetworkRequest*> found;
        for (const auto& request : seen) found.push_back(request.get());
        return found;
    }
    void TearDown() override {
        // The kept requests hold callbacks, and through them possibly a page, so they go before
        // the map is torn down.
        seen.clear();
        PanelTest::TearDown();
    }
    std::vector<loom::RefPtr<NetworkRequest>> seen;
    static void answer(NetworkRequest* request, const char* text) {
        ASSERT_NE(request, nullptr);
        rapidjson::Document reply;
        reply.Parse(text);
        request->callback(true, reply);
    }
    bool progressShown() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene && dynamic_cast<ProgressPopup*>(scene->getChildByTag(GameManager::kProgressTag));
    }
};

const char* const kTwoEntries =
    R"({"ranklist":[{"userid":"a","amount":80,"name":"Ann","rank":1},{"userid":"me","amount":25,"name":"Me Too","rank":2}]})";

TEST_F(RankDrawerTest, RankingTabAsksForTheWorldStageBoardAndShowsTheAnswer) {
    tapRankingTab();
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(rankingRequests().size(), 1u);
    EXPECT_EQ(rankingRequests()[0]->getParam("type"), "1");
    EXPECT_EQ(rankingRequests()[0]->getParam("category"), "1");
    answer(rankingRequests()[0], kTwoEntries);
    ListScrollView* list = page()->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(page()->rows.size(), 2u);
}

TEST_F(RankDrawerTest, BoardTabTapsAskOnlyForANewBoard) {
    struct Tap {
        int tab;
        size_t requests;
    };
    // The second number is the running total after the tap. The open tab asks for nothing, so the
    // total goes 1, 2, 2, 3.
    const Tap taps[] = {{0, 1}, {1, 2}, {1, 2}, {0, 3}};
    tapRankingTab();
    answer(rankingRequests().back(), kTwoEntries);
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.tab);
        tapBoardTab(tap.tab);
        ASSERT_EQ(rankingRequests().size(), tap.requests);
        EXPECT_EQ(rankingRequests().back()->getParam("category"), tap.tab == 1 ? "2" : "1");
        // The popup shows that a request is still waiting. Without this check a tap on the open
        // tab would run the callback of an already answered request again.
        if (progressShown()) answer(rankingRequests().back(), kTwoEntries);
    }
}

TEST_F(RankDrawerTest, AnswerAfterTheDrawerClosedReachesNoPage) {
    tapRankingTab();
    NetworkRequest* request = rankingRequests().back();
    dispatcher()->dispatchCustomEvent("close_navigate", nullptr);
    // Gives the drawer time to finish closing; its content must be gone before the late answer
    // arrives.
    seconds(0.4);
    ASSERT_EQ(page(), nullptr);
    // The collected reference keeps the request, so its callback can still run. It must neither
    // raise the progress popup nor bring a page back.
    answer(request, kTwoEntries);
    EXPECT_FALSE(progressShown());
    frames(2);
    EXPECT_EQ(page(), nullptr);
}

}  // namespace
