/*
 * Checks single inbox rows and invite cards built straight from their info structs, then the
 * placing of the send and invite buttons on a whole page. The row and card tests add nothing to
 * the scene and read the text boxes and buttons back from the created node. The last test goes
 * through the fixture's openPage, so screen size and friend list have to be set before that call.
 */
#include "InboxTestSupport.h"
#include "map/InviteItem.h"

namespace {

using inboxtest::InboxTest;

// Looks at direct children only and keeps their order, so comparing with a one-element vector also
// proves that the node has no second text box at that level.
std::vector<std::string> textsOf(const loom::Node* holder) {
    std::vector<std::string> texts;
    for (loom::Node* child : holder->getChildren())
        if (auto* box = dynamic_cast<TextBox*>(child)) texts.push_back(box->getText());
    return texts;
}

class InboxRowsTest : public InboxTest {};

// The name is cut at its first space, so "Bo Park Jr" gives "Bo" and "Cy" stays whole. SEND is the
// one type here that counts as a request; the unknown type OTHER gets the gift wording.
TEST_F(InboxRowsTest, ARowNamesTheFriendByFirstNameAndOffersTheRightAnswer) {
    const struct {
        const char* type;
        const char* name;
        const char* text;
    } cases[] = {
        {"SEND", "Ann Lee", "Ann asks you for a wand"},
        {"GIFT", "Bo Park Jr", "Bo sent you a wand"},
        {"OTHER", "Cy", "Cy sent you a wand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        InboxListInfo info;
        info.type = c.type;
        info.name = c.name;
        info.friendIdx = "11";
        info.snsId = "fb11";
        info.index = 1;
        loom::RefPtr<InboxListItem> row(InboxListItem::create(info));
        ASSERT_TRUE(row);
        EXPECT_EQ(textsOf(row.get()), std::vector<std::string>{c.text});
        EXPECT_EQ(row->isRequest(), std::string(c.type) == "SEND");
        ASSERT_NE(row->getAnswerButton(), nullptr);
        EXPECT_TRUE(row->getAnswerButton()->isEnabled());
    }
}

// The handler is called directly, without a tap. The disabled button afterwards is what stands for
// "once".
TEST_F(InboxRowsTest, AnInviteCardInvitesOnce) {
    InviteListInfo info;
    info.id = "fb77";
    info.name = "Dee Day";
    loom::RefPtr<InviteItem> card(InviteItem::create(info));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->id, "fb77");
    EXPECT_EQ(textsOf(card.get()), std::vector<std::string>{"Dee"});
    card->onInviteHandler();
    EXPECT_FALSE(card->inviteButton->isEnabled());
}

TEST_F(InboxRowsTest, TheSendAndInviteViewsFollowTheOrientation) {
    const struct {
        const char* name;
        bool portrait;
        int friendCount;
        // Expected y is an offset minus the content height, so landscape send gives 80 - 640 =
        // -560.
        loom::Vec2 button;
    } cases[] = {
        {"send, landscape", false, 3, loom::Vec2(383, 80 - 640)},
        {"send, portrait", true, 3, loom::Vec2(383, 110 - 1100)},
        {"invite, landscape", false, 0, loom::Vec2(383, 70 - 640)},
        {"invite, portrait", true, 0, loom::Vec2(383, 100 - 1100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.portrait)
            portrait();
        else
            config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        // Three keeps the fixture's friends and zero empties the list, which brings up the invite
        // view instead of the grid.
        UserInfo::getInstance()->friends.resize(c.friendCount);
        openPage()->onChangeTab(InboxContent::kSendTab);
        frames(1);
        SpriteButton* button = c.friendCount ? page->getSendAllButton() : page->getInviteButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), c.button);
        // Taken off the scene so that the next case's page stands there alone; openPage replaces
        // the pointer but removes nothing.
        page->removeFromParent();
    }
}

}  // namespace
