/*
 * Exercises the send tab: which friends get a cell, how marks change, and what leaves the page
 * when a button is pressed. Tests fill the friend list first, because openSend builds the page and
 * its grid from it. Marks are then read through the cells' tags and outgoing gifts through the
 * request queue, while closing the drawer shows up in the fixture's close counter. Tests that loop
 * over cases take the page down at the end of each round.
 */
#include "InboxTestSupport.h"
#include "foundation/CustomCheckBox.h"

namespace {

using inboxtest::InboxTest;
using inboxtest::Sent;

class SendViewTest : public InboxTest {
protected:
    // Replaces the fixture's three friends. Indexes start at 101, so the friend with tag 1 is
    // "101" with id "fb101", and expected lists can be read off the tags.
    void friends(int count) {
        UserInfo::getInstance()->friends.clear();
        for (int i = 1; i <= count; ++i) {
            const std::string idx = std::to_string(100 + i);
            UserInfo::getInstance()->friends.push_back(inboxtest::friendOf(idx, "fb" + idx, "Pal " + idx));
        }
    }
    InboxContent* openSend() {
        InboxContent* content = openPage();
        content->onChangeTab(InboxContent::kSendTab);
        frames(1);
        return content;
    }
    // Collects tags in ascending order because cells does, so results compare directly with a
    // sorted list.
    std::vector<int> marked() const {
        std::vector<int> tags;
        for (SendListItem* cell : cells())
            if (cell->isSelect()) tags.push_back(cell->getTag());
        return tags;
    }
};

TEST_F(SendViewTest, EveryCellStartsMarkedInGridOrder) {
    friends(5);
    InboxContent* content = openSend();
    EXPECT_EQ(content->getCurrentTab(), InboxContent::kSendTab);
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_NE(content->getCheckAllBox(), nullptr);
    EXPECT_TRUE(content->getCheckAllBox()->isChecked());
    const std::vector<SendListItem*> grid = cells();
    // Second column of the first line: one step of 158 across, with the top at 320 - 20 = 300.
    EXPECT_EQ(grid[1]->getPosition(), loom::Vec2(158, 300));
    // The fourth cell wraps to the second line, back at x 0 and 140 lower.
    EXPECT_EQ(grid[3]->getPosition(), loom::Vec2(0, 160));
    EXPECT_EQ(content->getList()->getPosition(), loom::Vec2(158, 158 - 640));
    EXPECT_EQ(content->getSendAllButton()->getPosition(), loom::Vec2(383, 80 - 640));
}

TEST_F(SendViewTest, NoFriendLeftToSendToShowsTheInviteView) {
    const struct {
        const char* name;
        int friendCount;
        // Friend indexes in square brackets, run together without a separator. Both friends of
        // that case are named, so none is left to show.
        std::string alreadySent;
    } cases[] = {
        {"no friends", 0, ""},
        {"every friend already sent a wand", 2, "[101][102]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        friends(c.friendCount);
        UserInfo::getInstance()->noGiftFriends = c.alreadySent;
        openSend();
        EXPECT_TRUE(cells().empty());
        EXPECT_TRUE(showsInvite());
        page->removeFromParent();
    }
}

TEST_F(SendViewTest, TheCheckAllBoxClearsAllOrMarksTheFirstFifty) {
    friends(52);
    InboxContent* content = openSend();
    std::vector<int> firstFifty;
    for (int tag = 1; tag <= 50; ++tag) firstFifty.push_back(tag);
    // Two of the 52 friends get no cell. This assertion is fatal because the expected tags below
    // depend on the limit.
    ASSERT_EQ(cells().size(), 50u) << "the grid holds at most fifty friends";
    const struct {
        const char* name;
        bool checked;
        std::vector<int> marked;
    } steps[] = {
        {"cleared", false, {}},
        {"marked again", true, firstFifty},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        content->getCheckAllBox()->setCheck(step.checked);
        // Called by hand with the same value as the box, so the cells are told of the change
        // whether or not setCheck reports it.
        content->getCheckAllBox()->onChange(step.checked);
        EXPECT_EQ(marked(), step.marked);
    }
}

// Unmarking tags 2 and 5 of five leaves 101, 103 and 104, joined by commas with none at the end.
// With nothing marked no request is queued, yet the drawer still closes.
TEST_F(SendViewTest, SendAllGivesTheMarkedFriendsInTagOrder) {
    const struct {
        const char* name;
        std::vector<int> unmark;
        const char* indexes;
        const char* ids;
    } cases[] = {
        {"three marked", {2, 5}, "101,103,104", "fb101,fb103,fb104"},
        {"one marked, no comma", {1, 2, 3, 4}, "105", "fb105"},
        {"none marked", {1, 2, 3, 4, 5}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue and the close counter outlive a case, so both are cleared before the next one
        // is counted.
        NetworkHandler::getInstance()->queue.clear();
        closes = 0;
        friends(5);
        InboxContent* content = openSend();
        for (int tag : c.unmark) cells()[tag - 1]->onSelect(false);
        content->onSendAllHandler();
        // The second press comes before any frame has run and must add neither a request nor a
        // close event.
        content->onSendAllHandler();
        const std::vector<Sent> sent = queued("gift/postSendGiftAll");
        if (std::string(c.indexes).empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].indexes, c.indexes);
            EXPECT_EQ(sent[0].ids, c.ids);
        }
        EXPECT_EQ(closes, 1);
        frames(1);
        page->removeFromParent();
    }
}

TEST_F(SendViewTest, TheInviteButtonClosesTheDrawerOnce) {
    friends(0);
    InboxContent* content = openSend();
    ASSERT_TRUE(showsInvite());
    // Both clicks fall in the same frame, so the guard against a second close has to work at once.
    content->getInviteButton()->onClick(nullptr);
    content->getInviteButton()->onClick(nullptr);
    EXPECT_EQ(closes, 1);
}

TEST_F(SendViewTest, SwitchingBackToTheInboxAsksForItAgain) {
    friends(3);
    InboxContent* content = openSend();
    content->onChangeTab(InboxContent::kSendTab);
    EXPECT_EQ(cells().size(), 3u) << "the same sub-tab again changes nothing";
    content->onChangeTab(InboxContent::kInboxTab);
    EXPECT_TRUE(content->getListNode()->getChildren().empty());
    // Nothing answers the queue here, so the request from opening the page is still in it beside
    // the one from switching back.
    EXPECT_EQ(queued("gift/getUserGift").size(), 2u);
}

}  // namespace
