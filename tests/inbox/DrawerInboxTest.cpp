/*
 * Drives the inbox page inside a real navigation drawer, through taps at world positions instead
 * of direct handler calls. SetUp registers a factory for the page and then builds the drawer; each
 * test selects tab 1, lets the slide finish, feeds an inbox reply and taps where a button stands.
 * The results are read from the shared request queue and from the drawer, which closes on a bulk
 * answer and stays open on a single one.
 */
#include "InboxTestSupport.h"
#include "foundation/ButtonGroup.h"
#include "map/MapPanelHooks.h"
#include "map/NavigatePanel.h"

namespace {

using inboxtest::InboxTest;

// The messages page inside the real drawer, tapped the way a player does.
class DrawerInboxTest : public InboxTest {
protected:
    void SetUp() override {
        InboxTest::SetUp();
        // The factory is registered before the drawer is created, so it is there whenever the
        // drawer asks for its page.
        MapPanelHooks::inboxContent = []() -> loom::Node* { return InboxContent::create(); };
        drawer = NavigatePanel::create();
        scene->addChild(drawer.get());
        frames(2);
    }
    void TearDown() override {
        drawer = nullptr;
        // The hook is static and would otherwise carry over into the next test.
        MapPanelHooks::clear();
        InboxTest::TearDown();
    }
    InboxContent* shownPage() const {
        const auto& shown = drawer->contentNode->getChildren();
        return shown.empty() ? nullptr : dynamic_cast<InboxContent*>(shown[0]);
    }
    static loom::Vec2 whereIs(const loom::Node* node) {
        // A node's position is in its parent's space, so the parent does the conversion. Without a
        // node or parent the point is far off at (-1000, -1000).
        return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                         : loom::Vec2(-1000, -1000);
    }
    static void tapAt(const loom::Vec2& point) {
        frames(15);  // clear of the buttons' repeat guard
        loom::Director::getInstance()->getTouchInput()->tap(point);
        frames(1);
    }

    loom::RefPtr<NavigatePanel> drawer;
};

TEST_F(DrawerInboxTest, ABulkTapSendsOnceAndClosesTheDrawer) {
    const struct {
        const char* name;
        bool acceptAll;
        const char* cmd;
    } cases[] = {
        {"send all", false, "gift/postSendGiftAll"},
        {"accept all", true, "gift/postReceiveGiftAll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkHandler::getInstance()->queue.clear();
        // The first case leaves the drawer closed, so the second relies on this selection to open
        // it again with a new page.
        drawer->tabGroup->setSelectIndex(1, false);
        frames(30);
        ASSERT_NE(shownPage(), nullptr);
        inboxReply({"11"}, {"12"});
        SpriteButton* bulk =
            c.acceptAll ? shownPage()->getAcceptAllButton() : shownPage()->getSendAllButton();
        ASSERT_NE(bulk, nullptr);
        // The same spot twice, the second time while the drawer slides away.
        const loom::Vec2 spot = whereIs(bulk);
        tapAt(spot);
        tapAt(spot);
        EXPECT_EQ(queued(c.cmd).size(), 1u);
        frames(30);
        EXPECT_FALSE(drawer->isOpen);
        EXPECT_EQ(shownPage(), nullptr);
    }
}

TEST_F(DrawerInboxTest, TappingARowAnswersItAndKeepsTheDrawerOpen) {
    drawer->tabGroup->setSelectIndex(1, false);
    frames(30);
    inboxReply({"11", "12"}, {});
    InboxContent* shown = shownPage();
    ASSERT_NE(shown, nullptr);
    tapAt(whereIs(shown->getList()->getChildByTag<InboxListItem>(1)->getAnswerButton()));
    frames(2);
    const std::vector<inboxtest::Sent> sent = queued("gift/postSendGift");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].indexes, "11");
    EXPECT_TRUE(drawer->isOpen);
    // The page came from the drawer, not from openPage(), so the fixture's page is set by hand
    // before rows() is used.
    page = shown;
    EXPECT_EQ(rows().size(), 2u) << "the row waits for the server";
    accepted("gift/postSendGift");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(drawer->isOpen);
}

}  // namespace
