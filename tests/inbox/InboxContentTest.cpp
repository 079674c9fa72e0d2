/*
 * Tests the inbox page on its own, without the drawer around it. A test opens the page, feeds it
 * an inbox reply, answers rows or all of them at once, and then plays the server's answer to the
 * queued request. Rows, buttons, notices and the number of close calls are compared after each
 * step. The queue, the user info and the popups are shared, so tests that run several rounds reset
 * what the next round would otherwise count. A row is marked as answered at the tap but leaves the
 * list only when the server accepts.
 */
#include "InboxTestSupport.h"
#include "app/GameScreens.h"
#include "jigsaw/JigsawHooks.h"
#include "map/EpisodeMainHooks.h"
#include "map/MapPanelHooks.h"
#include "stage/ItemBuyHooks.h"
#include "stage/StageMainHooks.h"

namespace {

using inboxtest::InboxTest;
using inboxtest::Sent;

class InboxContentTest : public InboxTest {
protected:
    // Friends 11..(10 + count).
    void friends(int count) {
        // The list is replaced, not extended: friends(8) leaves exactly 11 to 18.
        UserInfo::getInstance()->friends.clear();
        for (int i = 1; i <= count; ++i) {
            const std::string idx = std::to_string(10 + i);
            UserInfo::getInstance()->friends.push_back(inboxtest::friendOf(idx, "fb" + idx, "Friend " + idx));
        }
    }
    // Writes each row as "TYPE:idx", for example "SEND:11", so that one comparison covers the
    // kind, the friend and the order.
    std::vector<std::string> rowIdx() const {
        std::vector<std::string> found;
        for (InboxListItem* row : rows()) found.push_back(row->type + ":" + row->friendIdx);
        return found;
    }
};

// No reply is fed here, so the test sees the state between the request and its answer: the tab is
// chosen, one request is queued and nothing is listed.
TEST_F(InboxContentTest, OpensOnTheInboxAndAsksTheServerForIt) {
    InboxContent* content = openPage();
    EXPECT_EQ(content->getCurrentTab(), InboxContent::kInboxTab);
    EXPECT_EQ(content->getTabGroup()->getSelectIndex(), 0);
    EXPECT_EQ(queued("gift/getUserGift").size(), 1u);
    EXPECT_TRUE(content->getListNode()->getChildren().empty()) << "the view waits for the reply";
}

// Requests are listed before gifts, whatever their friend numbers, and an entry from someone who
// is not a friend, such as 99, gets no row. Both bulk buttons exist in every case; only their
// enabled state follows whether there is a row of their kind.
TEST_F(InboxContentTest, TheReplyDecidesRowsAndBulkButtons) {
    const struct {
        const char* name;
        std::vector<std::string> requests;
        std::vector<std::string> gifts;
        std::vector<std::string> rows;
        bool sendAll;
        bool acceptAll;
    } cases[] = {
        {"two requests, no gift", {"11", "12"}, {}, {"SEND:11", "SEND:12"}, true, false},
        {"one gift", {}, {"13"}, {"GIFT:13"}, false, true},
        {"requests before gifts", {"12"}, {"11", "13"}, {"SEND:12", "GIFT:11", "GIFT:13"}, true, true},
        {"unknown friend dropped", {"99", "11"}, {}, {"SEND:11"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InboxContent* content = openPage();
        inboxReply(c.requests, c.gifts);
        EXPECT_EQ(rowIdx(), c.rows);
        ASSERT_NE(content->getSendAllButton(), nullptr);
        ASSERT_NE(content->getAcceptAllButton(), nullptr);
        EXPECT_EQ(content->getSendAllButton()->isEnabled(), c.sendAll);
        EXPECT_EQ(content->getAcceptAllButton()->isEnabled(), c.acceptAll);
        for (InboxListItem* row : rows()) EXPECT_EQ(row->getAnswerButton()->isEnabled(), true);
        // This round's page leaves the scene before the next round opens its own.
        page->removeFromParent();
    }
}

TEST_F(InboxContentTest, AnEmptyOrFailedInboxShowsTheInviteView) {
    // Both rounds hand over the same empty body, so only the ok flag differs, and both must end in
    // the invite view.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "empty" : "failed");
        openPage();
        rapidjson::Document reply;
        reply.Parse(R"({"packet_status":0,"requestlist":[],"giftlist":[]})");
        FacebookUtil::getInstance()->fbGetInboxCompleted(ok, reply);
        frames(1);
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(showsInvite());
        page->removeFromParent();
    }
}

TEST_F(InboxContentTest, AnsweringARowSendsItsCommandAndTakesItOutOnceTheServerTakesIt) {
    const struct {
        const char* name;
        std::vector<std::string> requests;
        std::vector<std::string> gifts;
        // Tags number the rows from 1 across both kinds: with request 11 and gifts 12 and 13, tag
        // 3 is the gift from 13.
        int tag;
        const char* cmd;
        const char* idx;
        std::vector<std::string> left;
    } cases[] = {
        {"send to a request", {"11", "12"}, {"13"}, 1, "gift/postSendGift", "11", {"SEND:12", "GIFT:13"}},
        {"accept a gift", {"11"}, {"12", "13"}, 3, "gift/postReceiveGift", "13", {"SEND:11", "GIFT:12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each round with an empty queue, so that queued() counts only what this round
        // sends.
        NetworkHandler::getInstance()->queue.clear();
        openPage();
        inboxReply(c.requests, c.gifts);
        const std::vector<std::string> all = rowIdx();
        auto* row = page->getList()->getChildByTag<InboxListItem>(c.tag);
        ASSERT_NE(row, nullptr);
        row->getAnswerButton()->onClick(nullptr);
        const std::vector<Sent> sent = queued(c.cmd);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].indexes, c.idx);
        EXPECT_EQ(sent[0].ids, std::string("fb") + c.idx);
        EXPECT_EQ(rowIdx(), all) << "the row waits for the server";
        // The row is locked at the tap, before any reply, which is what keeps a second tap from
        // sending again.
        EXPECT_TRUE(row->isAnswered());
        EXPECT_FALSE(row->getAnswerButton()->isEnabled());

        accepted(c.cmd);
        EXPECT_EQ(rowIdx(), c.left);
        EXPECT_EQ(closes, 0) << "a single answer leaves the drawer open";
        page->removeFromParent();
    }
}

TEST_F(InboxContentTest, ASecondTapOnAnAnsweredRowSendsNothingMore) {
    openPage();
    inboxReply({"11"}, {"12"});
    for (int tag : {1, 2}) {
        // Held by reference so that the row can still be read after the clicks, whatever the list
        // does with it.
        loom::RefPtr<InboxListItem> row(page->getList()->getChildByTag<InboxListItem>(tag));
        ASSERT_TRUE(row);
        row->getAnswerButton()->onClick(nullptr);
        // The second click calls the handler directly, so the row must refuse it even though no
        // touch had to pass the disabled button.
        row->getAnswerButton()->onClick(nullptr);
        EXPECT_TRUE(row->isAnswered());
        EXPECT_FALSE(row->getAnswerButton()->isEnabled());
    }
    frames(1);
    EXPECT_EQ(queued("gift/postSendGift").size(), 1u);
    EXPECT_EQ(queued("gift/postReceiveGift").size(), 1u);
}

TEST_F(InboxContentTest, AnsweringTheMiddleRowMovesTheNextUpOneRow) {
    openPage();
    inboxReply({"11", "12", "13"}, {});
    InboxListItem* third = page->getList()->getChildByTag<InboxListItem>(3);
    ASSERT_NE(third, nullptr);
    // The height is noted before the answer, because the check is on how far the row moves and not
    // on where it stands.
    const float before = third->getPositionY();
    const loom::Vec2 scrolled = page->getList()->getInnerContainerPosition();
    page->getList()->getChildByTag<InboxListItem>(2)->onSendHandler();
    accepted("gift/postSendGift");
    // Rows are 81 high and y grows upwards, so closing the gap of one row raises the third by 81.
    // It is still the same node; only its position changes.
    EXPECT_FLOAT_EQ(third->getPositionY(), before + 81);
    EXPECT_EQ(page->getList()->getInnerContainerPosition().y, scrolled.y) << "rows that fit do not scroll";
}

TEST_F(InboxContentTest, AnsweringARowOfALongListCentresTheNext) {
    // Eight rows are needed here so that the list is longer than its view and has something to
    // scroll.
    friends(8);
    openPage();
    inboxReply({"11", "12", "13", "14", "15", "16", "17", "18"}, {});
    ListScrollView* list = page->getList();
    const float top = list->getInnerContainerPosition().y;
    list->getChildByTag<InboxListItem>(4)->onSendHandler();
    accepted("gift/postSendGift");
    // One of eight rows has gone, so the inner height is 81 * 7 = 567.
    EXPECT_EQ(list->getInnerContainerSize().height, 81 * 7);
    // Only the fact that the list scrolled is checked, not the exact offset.
    EXPECT_NE(list->getInnerContainerPosition().y, top);
    EXPECT_EQ(rows().size(), 7u);
    // The row keeps tag 5 but is now the fourth from the top, with three rows above it: 572 - 5 -
    // 243 = 324.
    EXPECT_FLOAT_EQ(list->getChildByTag<InboxListItem>(5)->getPositionY(), (81 * 7 + 5) - 5 - 81 * 3);
}

TEST_F(InboxContentTest, AnsweringTheLastRowLeavesTheInviteView) {
    openPage();
    inboxReply({"11"}, {"12"});
    // The gift has tag 2 because the request comes first. Once it is gone the request still
    // answers to tag 1, and the invite view must wait until that row has left too.
    page->getList()->getChildByTag<InboxListItem>(2)->onAcceptHandler();
    accepted("gift/postReceiveGift");
    EXPECT_FALSE(showsInvite());
    page->getList()->getChildByTag<InboxListItem>(1)->onSendHandler();
    accepted("gift/postSendGift");
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(showsInvite());
}

// A bulk answer must name each open row once. An answer already taken or still on its way is left
// out, while a refused one counts as open again: with 11 answered first, the list is "12" in the
// first two situations and "11,12" after a refusal.
TEST_F(InboxContentTest, BulkActionsLeaveOutWhatWasAnsweredOneByOneAndCloseTheDrawer) {
    // How the row answered one by one before the bulk tap stands.
    enum Single { None, Taken, Waiting, Refused };
    const struct {
        const char* name;
        std::vector<std::string> requests;
        std::vector<std::string> gifts;
        int answeredFirst;  // tag answered one by one before the bulk tap
        Single single;
        bool acceptAll;
        const char* cmd;
        const char* indexes;  // "" when nothing is sent
        const char* ids;
    } cases[] = {
        {"send all", {"11", "13"}, {"12"}, 0, None, false, "gift/postSendGiftAll", "11,13", "fb11,fb13"},
        {"send all after one answered", {"11", "12"}, {}, 1, Taken, false, "gift/postSendGiftAll", "12", "fb12"},
        {"send all while one answer is on its way", {"11", "12"}, {}, 1, Waiting, false, "gift/postSendGiftAll",
         "12", "fb12"},
        {"send all after one was refused", {"11", "12"}, {}, 1, Refused, false, "gift/postSendGiftAll", "11,12",
         "fb11,fb12"},
        {"accept all", {"11"}, {"12", "13"}, 0, None, true, "gift/postReceiveGiftAll", "12,13", "fb12,fb13"},
        {"accept all after one accepted", {"11"}, {"12", "13"}, 3, Taken, true, "gift/postReceiveGiftAll", "12",
         "fb12"},
        {"accept all with no gift", {"11"}, {}, 0, None, true, "gift/postReceiveGiftAll", "", ""},
        {"accept all after the only gift accepted", {"11"}, {"12"}, 2, Taken, true, "gift/postReceiveGiftAll", "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a command and the bulk request is never answered here, so one left
        // from an earlier round would be counted again.
        NetworkHandler::getInstance()->queue.clear();
        closes = 0;
        openPage();
        inboxReply(c.requests, c.gifts);
        // Tags start at 1, which leaves 0 free to mean that no row was answered beforehand.
        if (c.answeredFirst) {
            InboxListItem* row = page->getList()->getChildByTag<InboxListItem>(c.answeredFirst);
            row->isRequest() ? row->onSendHandler() : row->onAcceptHandler();
            // The command is worked out before the reply is played, because an accepted answer
            // takes the row out of the list and the plain pointer must not be used after that.
            const char* single = row->isRequest() ? "gift/postSendGift" : "gift/postReceiveGift";
            // For Waiting neither branch runs, so the single request stays unanswered while the
            // bulk tap comes.
            if (c.single == Taken) accepted(single);
            if (c.single == Refused) replyTo(single, R"({"packet_status":300})");
            // A refusal puts up a notice, which is cleared before the bulk tap.
            manager()->removeAllPopup();
        }
        // The second tap must add neither a request nor another close.
        for (int tap = 0; tap < 2; ++tap)
            c.acceptAll ? page->onAcceptAllHandler() : page->onSendGiftAllHandler();
        const std::vector<Sent> sent = queued(c.cmd);
        if (std::string(c.indexes).empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u) << "one bulk answer however often it is tapped";
            EXPECT_EQ(sent[0].indexes, c.indexes);
            EXPECT_EQ(sent[0].ids, c.ids);
        }
        // Holds for every case, also when there was nothing to send: the drawer is asked to close
        // once, not once per tap.
        EXPECT_EQ(closes, 1);
        frames(1);
        page->removeFromParent();
    }
}

// The notice shows the server's packet_reason when the reply has one, and the game's own reconnect
// text when it has none. In both cases the row is unlocked again, so the player can repeat the
// answer.
TEST_F(InboxContentTest, ARefusedAnswerKeepsItsRowAndTellsThePlayer) {
    const struct {
        const char* name;
        std::string reply;
        std::string shown;  // what the notice says
    } cases[] = {
        {"refused with a reason", R"({"packet_status":300,"packet_reason":"Already sent today"})",
         "Already sent today"},
        {"refused without one", R"({"packet_status":500})",
         LanguageManager::getInstace()->getText("popup_msg_reconnect")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkHandler::getInstance()->queue.clear();
        openPage();
        inboxReply({"11", "12"}, {"13"});
        InboxListItem* row = page->getList()->getChildByTag<InboxListItem>(1);
        row->onSendHandler();
        replyTo("gift/postSendGift", c.reply);
        EXPECT_EQ(rowIdx(), (std::vector<std::string>{"SEND:11", "SEND:12", "GIFT:13"}));
        EXPECT_FALSE(row->isAnswered());
        EXPECT_TRUE(row->getAnswerButton()->isEnabled());
        // The notice is looked up only after the reply, since the tap itself shows nothing to the
        // player.
        NoticePopup* notice = shownNotice();
        ASSERT_NE(notice, nullptr) << "the player is told";
        ASSERT_NE(notice->getMessageBox(), nullptr);
        EXPECT_EQ(notice->getMessageBox()->getText(), c.shown);

        // Answered again, this time the server takes it.
        manager()->removeAllPopup();
        row->onSendHandler();
        // Exactly one request waits now: the refused one no longer counts, and the unlocked row
        // was able to send again.
        EXPECT_EQ(queued("gift/postSendGift").size(), 1u);
        accepted("gift/postSendGift");
        EXPECT_EQ(rowIdx(), (std::vector<std::string>{"SEND:12", "GIFT:13"}));
        EXPECT_EQ(shownNotice(), nullptr);
        page->removeFromParent();
    }
}

TEST_F(InboxContentTest, AFreshReplyShowsWhatTheServerStillHolds) {
    openPage();
    // Friend 11 appears both as a request and as a gift, so answering the request must leave the
    // gift row alone.
    inboxReply({"11", "12"}, {"11"});
    page->getList()->getChildByTag<InboxListItem>(1)->onSendHandler();
    accepted("gift/postSendGift");
    page->getList()->getChildByTag<InboxListItem>(2)->onSendHandler();
    replyTo("gift/postSendGift", R"({"packet_status":300})");
    manager()->removeAllPopup();
    // The server took the first answer and refused the second: its next inbox lists the second again.
    inboxReply({"12"}, {"11"});
    // The new reply replaces the rows entirely. Request 12 was refused earlier and comes back as
    // an ordinary open row, and gift 11 is listed as before.
    EXPECT_EQ(rowIdx(), (std::vector<std::string>{"SEND:12", "GIFT:11"}));
    for (InboxListItem* row : rows()) EXPECT_TRUE(row->getAnswerButton()->isEnabled());
    EXPECT_EQ(page->getListNode()->getChildrenCount(), 3u) << "one list and its two buttons, nothing stacked";
}

TEST_F(InboxContentTest, AReplyAfterThePageIsGoneFindsNoOne) {
    openPage();
    // The extra reference keeps the removed page alive, so that the test can look inside it after
    // the late reply.
    loom::RefPtr<InboxContent> gone = page;
    gone->removeFromParent();
    frames(1);
    inboxReply({"11"}, {});
    EXPECT_TRUE(gone->getListNode()->getChildren().empty());

    // Answers on their way when the page goes: the service still counts them, and nothing is
    // shown anywhere, not even for the refused one.
    page = nullptr;
    // Both references are let go before the second half starts with a new page.
    gone = nullptr;
    openPage();
    inboxReply({"11", "12"}, {});
    ASSERT_EQ(UserInfo::getInstance()->inboxCount, 2);
    page->getList()->getChildByTag<InboxListItem>(1)->onSendHandler();
    page->getList()->getChildByTag<InboxListItem>(2)->onSendHandler();
    page->removeFromParent();
    // The test gives up its own reference as well, so the replies below come in with no page held
    // here.
    page = nullptr;
    frames(1);
    replyTo("gift/postSendGift", R"({"packet_status":0,"friendidx":"11"})");
    // The count goes from 2 to 1 for the accepted answer. The refused one that follows does not
    // lower it, and the next inbox sets it anew: one request and one gift make 2.
    EXPECT_EQ(UserInfo::getInstance()->inboxCount, 1);
    replyTo("gift/postSendGift", R"({"packet_status":300})");
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_TRUE(manager()->getPopupTags().empty());
    inboxReply({"12"}, {"13"});
    EXPECT_EQ(UserInfo::getInstance()->inboxCount, 2);
    for (loom::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<InboxContent*>(child), nullptr);
}

TEST_F(InboxContentTest, AReplyWhileOnTheSendTabLeavesTheSendView) {
    openPage();
    page->onChangeTab(InboxContent::kSendTab);
    frames(1);
    // Counted before the reply, so that any cell the reply added or removed would show.
    const size_t cellCount = cells().size();
    ASSERT_EQ(cellCount, 3u);
    inboxReply({"11"}, {});
    EXPECT_EQ(cells().size(), cellCount);
    EXPECT_TRUE(rows().empty());
}

// Positions are written as an offset less the height of the layout: the list is at 115 - 640 =
// -525 in landscape and at 145 - 1100 = -955 in portrait. The x positions are the same in both.
TEST_F(InboxContentTest, BothOrientationsPlaceTheInboxList) {
    const struct {
        const char* name;
        bool portrait;
        float listY;
        float buttonY;
    } cases[] = {
        {"landscape", false, 115 - 640, 70 - 640},
        {"portrait", true, 145 - 1100, 100 - 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop turns the screen back, so the landscape case has to come first.
        if (c.portrait) portrait();
        openPage();
        inboxReply({"11"}, {"12"});
        EXPECT_EQ(page->getList()->getPosition(), loom::Vec2(145, c.listY));
        EXPECT_EQ(page->getSendAllButton()->getPosition(), loom::Vec2(297, c.buttonY));
        EXPECT_EQ(page->getAcceptAllButton()->getPosition(), loom::Vec2(475, c.buttonY));
        page->removeFromParent();
    }
}

TEST_F(InboxContentTest, TheGamePlugsThePageIntoTheDrawer) {
    GameScreens::install();
    // Stops the test here if the hook is unset, because the next line calls it.
    ASSERT_TRUE(MapPanelHooks::inboxContent);
    // The reference takes hold of the new page, which has no parent to keep it, and releases it at
    // the end of the test.
    loom::RefPtr<loom::Node> made(MapPanelHooks::inboxContent());
    EXPECT_NE(dynamic_cast<InboxContent*>(made.get()), nullptr);
    // Hooks are static and outlive the test, so those of the other screens are cleared along with
    // the drawer's; otherwise later tests would run with the game's real screens plugged in.
    EpisodeMainHooks::clear();
    MapPanelHooks::clear();
    StageMainHooks::clear();
    ItemBuyHooks::clear();
    JigsawHooks::clear();
}

}  // namespace
