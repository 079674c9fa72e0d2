#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FriendGridChecks.h"
#include "bridge/StandInActivity.h"
#include "core/FacebookUtil.h"
#include "core/InviteInfo.h"
#include "engine/nodes/ClippingNode.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ProfileSprite.h"
#include "map/FriendPhoto.h"
#include "map/InviteListItem.h"
#include "map/InviteRequest.h"
#include "offers/OfferTestSupport.h"

namespace {

using offertest::OfferTest;

// The invite popup with the stand-in activity in a Java VM, so the invite dialog it opens is on
// the activity's record. Nothing in the game opens the popup: the tests show it themselves.
class InviteRequestTest : public OfferTest {
protected:
    // The base set-up comes first, and the guest flag is changed only after it. Dropping the
    // FacebookUtil instance here keeps contacts of an earlier test out of the list.
    void SetUp() override {
        OfferTest::SetUp();
        gk::StandInActivity::reset();
        FacebookUtil::destroyInstance();
        UserInfo::getInstance()->isGuest = false;
    }
    // The base tear-down comes last, mirroring the set-up.
    void TearDown() override {
        FacebookUtil::destroyInstance();
        gk::StandInActivity::reset();
        OfferTest::TearDown();
    }

    // Contacts "c1", "c2", ... named "Contact Number<i>", the first with a picture address.
    static void addContacts(int count) {
        for (int i = 1; i <= count; ++i) {
            auto contact = std::make_shared<InviteInfo>();
            contact->id = "c" + std::to_string(i);
            contact->name = "Contact Number" + std::to_string(i);
            contact->photoUrl = i == 1 ? "http://photos.invalid/c1.png" : "";
            FacebookUtil::getInstance()->invites.push_back(contact);
        }
    }
    InviteRequest* open() { return show(InviteRequest::create()); }
    // Tags count from 1, so contact i of the list has tag i + 1. The result is null when no cell
    // has the tag or when the node is of another type.
    static InviteListItem* cell(InviteRequest* popup, int tag) {
        return dynamic_cast<InviteListItem*>(popup->getFriendGrid()->getChildByTag(tag));
    }
    // Other activity calls may be on the record too, so only those of the invite dialog are kept,
    // one entry of texts for each call.
    static std::vector<std::vector<std::string>> invitesOpened() {
        std::vector<std::vector<std::string>> found;
        for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
            if (record.method == "sharedInvite") found.push_back(record.texts);
        return found;
    }
};

// With 60 contacts there are 60 cells, but only the first fifty are marked. The check-all box is
// checked in all three cases, even with an empty list.
TEST_F(InviteRequestTest, ListsTheContactsWithTheFirstFiftyMarked) {
    struct Case {
        int contacts;
        int marked;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {60, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contacts);
        // A fresh instance for each case; otherwise the second case would list its contacts after
        // those of the first.
        FacebookUtil::destroyInstance();
        addContacts(c.contacts);
        InviteRequest* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getFriendGrid()->getTotalCount(), c.contacts);
        EXPECT_EQ(popup->getFriendGrid()->getSelectedList().size(), static_cast<size_t>(c.marked));
        const auto& invites = FacebookUtil::getInstance()->invites;
        for (int i = 0; i < c.contacts; ++i) {
            // The marks are also written back to the contacts themselves, not just held by the
            // grid.
            EXPECT_EQ(invites[i]->selected, i < 50) << i;
            ASSERT_NE(cell(popup, i + 1), nullptr) << i;
            EXPECT_EQ(cell(popup, i + 1)->id, invites[i]->id);
        }
        EXPECT_TRUE(popup->getCheckAllBox()->isChecked());
        EXPECT_NE(offertest::textOf(popup->getContent(),
                                    LanguageManager::getInstace()->getText("popup_title_send_request")),
                  nullptr);
        popup->onClose();
        seconds(0.3);
    }
}

TEST_F(InviteRequestTest, ACellShowsTheContactsShortNamePictureAndSelection) {
    addContacts(2);
    FacebookUtil::getInstance()->invites[0]->selected = true;
    // The cells are made without a popup, so these references are what keeps them alive through
    // the test. The mark is set on the contact beforehand because the cell takes it over when it
    // is created.
    loom::RefPtr<InviteListItem> withPhoto(InviteListItem::create(*FacebookUtil::getInstance()->invites[0]));
    loom::RefPtr<InviteListItem> without(InviteListItem::create(*FacebookUtil::getInstance()->invites[1]));
    ASSERT_TRUE(withPhoto && without);
    EXPECT_TRUE(withPhoto->isSelect());
    EXPECT_FALSE(without->isSelect());
    const loom::Size2 size = withPhoto->getContentSize();
    EXPECT_EQ(withPhoto->checkBox->getPosition(), loom::Vec2(41, size.height - 36));
    // "Contact Number1" is shown as "Contact", the part before the space.
    TextBox* name = offertest::textOf(withPhoto.get(), "Contact");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPosition(), loom::Vec2(size.width / 2 + 5, size.height - 99));
    EXPECT_EQ(withPhoto->photoUrl, "http://photos.invalid/c1.png");

    // The picture comes when the cell first comes into view, clipped to the frame.
    EXPECT_TRUE(offertest::nodesOf<ProfileSprite>(withPhoto.get()).empty());
    // Called by hand, because no grid is there to bring these cells into view.
    withPhoto->onInit();
    without->onInit();
    const auto frames = offertest::picturesOf(withPhoto.get(), FriendPhoto::kFrame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->getPosition(), loom::Vec2(93, size.height - 39));
    const auto photos = offertest::nodesOf<ProfileSprite>(withPhoto.get());
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0]->getPhotoUrl(), "http://photos.invalid/c1.png");
    EXPECT_NE(dynamic_cast<loom::ClippingNode*>(photos[0]->getParent()), nullptr);
    // The frame is there without an address as well; only the picture inside it is left out.
    EXPECT_EQ(offertest::picturesOf(without.get(), FriendPhoto::kFrame).size(), 1u);
    EXPECT_TRUE(offertest::nodesOf<ProfileSprite>(without.get()).empty()) << "no address, no picture";
}

TEST_F(InviteRequestTest, TheCheckAllBoxClearsAndMarksTheFirstFifty) {
    // Five more than the fifty that can be marked, so the second tap has to leave tags 51 to 55
    // unmarked.
    addContacts(55);
    friendreq::expectCheckAllClearsAndMarksTheFirstFifty(open(), 55, tapOn);
}

// The marks have no say in whether the dialog opens: it opens once with everything marked, with
// nothing marked and with no contacts at all.
TEST_F(InviteRequestTest, SendOpensTheInviteDialogOnceWhateverIsMarkedAndCloses) {
    struct Case {
        const char* name;
        int contacts;
        bool clearAll;
    };
    const Case cases[] = {{"all marked", 4, false}, {"none marked", 4, true}, {"no contact", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookUtil::destroyInstance();
        // Calls and results are counted for each case, so those of the previous case have to go
        // first.
        gk::StandInActivity::clearRecords();
        results.clear();
        addContacts(c.contacts);
        InviteRequest* popup = open();
        if (c.clearAll) popup->getFriendGrid()->setAllSelected(false, 0);
        loom::Node* send = popup->getContentNode()->getChildByTag(InviteRequest::kSendButtonTag);
        ASSERT_NE(send, nullptr);
        tapOn(send);
        // A second send while the popup is already closing. It must add neither a dialog nor a
        // result, hence the counts of one below.
        popup->onInviteRequest();
        seconds(0.4);
        const auto opened = invitesOpened();
        ASSERT_EQ(opened.size(), 1u);
        // The dialog gets a single text, its title; no contact id is passed along.
        EXPECT_EQ(opened[0], std::vector<std::string>{LanguageManager::getInstace()->getText("posting_title_invite")});
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_TRUE(NetworkHandler::getInstance()->queue.empty()) << "the invite asks nothing of the server";
    }
}

// The close button still reports one result, as sending does, but no dialog is opened.
TEST_F(InviteRequestTest, ClosingInvitesNobody) {
    addContacts(2);
    InviteRequest* popup = open();
    tapOn(popup->getContent()->getChildByTag(InviteRequest::kCloseButtonTag));
    seconds(0.3);
    EXPECT_TRUE(invitesOpened().empty());
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
