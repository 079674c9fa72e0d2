/*
 * Takes the item unlock popup through its pictures and texts, its accept button and the answers to
 * the report it queues. A test opens the popup for an item number, accepts by a tap or by calling
 * the handler, looks at the queued "postItemUnlock" request and then feeds in an answer. The
 * answer's items end up in the shared UserInfo, and the popup leaves the scene some frames later.
 * UserInfo outlives each popup, so a test that repeats the round has to reset what it checks.
 */
#include "RewardTestSupport.h"
#include "reward/ItemUnlock.h"
#include "stage/IngameItemCount.h"

namespace {

using rewardtest::findAll;
using rewardtest::picturesUnder;
using rewardtest::textsUnder;

class ItemUnlockTest : public rewardtest::RewardTest {
protected:
    ItemUnlock* open(int item) { return show(ItemUnlock::create(item)); }
};

TEST_F(ItemUnlockTest, AnItemShowsItsPictureWithTwoOfIt) {
    // Items 1 to 5 have pictures of their own, while 7 stands for a number that falls back to the
    // default picture.
    const struct {
        int item;
        std::string picture;
    } cases[] = {
        {1, "images/common/item/item_potion.png"},       {2, "images/common/item/item_rowbloom.png"},
        {3, "images/common/item/item_columnbloom.png"},  {4, "images/common/item/item_stone.png"},
        {5, "images/common/item/item_randomviewer.png"}, {7, "images/common/default.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // This popup is created but not put on the scene, so the test holds it through this
        // reference while it looks inside.
        loom::RefPtr<ItemUnlock> popup(ItemUnlock::create(c.item));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(rewardtest::rewardPictures(popup->getRewardNode()), std::vector<std::string>{c.picture});
        const std::vector<IngameItemCount*> badges = findAll<IngameItemCount>(popup->getRewardNode());
        // Asserted rather than expected, because the lines below index the first badge.
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_EQ(badges[0]->count, 2);
        EXPECT_EQ(badges[0]->getPosition(), loom::Vec2(45, 15));
        const std::vector<std::string> texts = textsUnder(popup->getContent());
        EXPECT_TRUE(rewardtest::contains(texts, LanguageManager::getInstace()->getItemText(c.item)));
        EXPECT_TRUE(
            rewardtest::contains(texts, LanguageManager::getInstace()->getText("popup_msg_item_unlock")));
    }
}

TEST_F(ItemUnlockTest, AcceptReportsTheItemOnceAndAppliesTheCounts) {
    ItemUnlock* popup = open(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(rewardtest::caption(popup->getAcceptButton()),
              LanguageManager::getInstace()->getText("common_button_accept"));
    tap(popup->getAcceptButton());
    frames(20);
    // The second tap comes after 20 frames, and the direct call below goes round the button
    // altogether. One report after all three shows that the handler itself refuses a repeat, not
    // just the disabled button.
    tap(popup->getAcceptButton());
    popup->onAcceptHandler();
    const std::vector<NetworkRequest*> reports = queued("postItemUnlock");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->getParam("item"), "3");
    EXPECT_EQ(reports[0]->getParam("invite"), "0");
    EXPECT_TRUE(reports[0]->offlineCapable);
    EXPECT_FALSE(popup->getAcceptButton()->isEnabled());

    // Held so that the same request can be delivered again after its first answer.
    loom::RefPtr<NetworkRequest> report(reports[0]);
    // The letter picks the field and the digits the item: U3 unlocks item 3 and I3 sets its count
    // to 2.
    ASSERT_TRUE(answer("postItemUnlock", true, R"({"packet_status":0,"items":{"U3":1,"I3":2}})"));
    UserInfo* user = UserInfo::getInstance();
    EXPECT_TRUE(user->items[3]->unlock);
    EXPECT_EQ(user->items[3]->count, 2);
    // The count differs on purpose: 4 would show if this answer got through, whereas another 2
    // would go unnoticed.
    deliver(report.get(), true, R"({"packet_status":0,"items":{"U3":1,"I3":4}})");
    EXPECT_EQ(user->items[3]->count, 2) << "a second answer is not applied";
    // An ordinary item is settled by the answer alone; the puzzle piece below does ask for a
    // reload.
    EXPECT_TRUE(queued("getUserInfo").empty());
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ItemUnlockTest, ThePieceGiftShowsAHundredAndReloadsWhenAccepted) {
    ItemUnlock* popup = open(ItemUnlock::ITEM_PUZZLE_PIECE);
    const std::vector<std::string> pictures = picturesUnder(popup->getRewardNode());
    // Vector equality also fixes the order of the pictures: the puzzle icon, then the count
    // background.
    EXPECT_EQ(pictures, (std::vector<std::string>{"images/popup/puzzle/icon_puzzle_unlock.png",
                                                  "images/popup/item/cbg_count.png"}));
    // The amount is the only text in the reward node; the title is looked up in the wider content
    // node.
    EXPECT_EQ(textsUnder(popup->getRewardNode()), std::vector<std::string>{"100"});
    EXPECT_TRUE(rewardtest::contains(textsUnder(popup->getContent()),
                                     LanguageManager::getInstace()->getText("shop_title_piece")));
    popup->onAcceptHandler();
    EXPECT_EQ(queued("postItemUnlock")[0]->getParam("item"), "10");
    ASSERT_TRUE(answer("postItemUnlock", true, R"({"packet_status":0,"items":{"U10":1}})"));
    // The reload is queued as soon as the answer is in, before the popup has closed.
    EXPECT_EQ(queued("getUserInfo").size(), 1u);
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
}

TEST_F(ItemUnlockTest, EveryAnswerClosesTheNotice) {
    // The popup has to close on each of these, but only a successful answer whose items form an
    // object containing U2 may unlock item 2.
    const struct {
        const char* name;
        bool ok;
        std::string reply;
        bool unlocked;
    } cases[] = {
        {"an answer without items", true, R"({"packet_status":0})", false},
        {"items that are no object", true, R"({"packet_status":0,"items":[1]})", false},
        {"the local store's answer", false, "", false},
        {"items", true, R"({"packet_status":0,"items":{"U2":1}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are left over from the previous round: an unlock would stay set, and the results
        // would add up to 2 in the second round.
        UserInfo::getInstance()->items[2]->unlock = false;
        results.clear();
        ItemUnlock* popup = open(2);
        popup->onAcceptHandler();
        ASSERT_TRUE(answer("postItemUnlock", c.ok, c.reply));
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(UserInfo::getInstance()->items[2]->unlock, c.unlocked);
    }
}

TEST_F(ItemUnlockTest, TheInviteVariantOffersMoreForInvitedFriends) {
    ItemUnlock* popup = open(2);
    // Applied to a popup that is already open, for the same item it was opened with.
    popup->createInviteItemUnlock(2);
    const std::vector<std::string> texts = textsUnder(popup->getRewardNode());
    EXPECT_TRUE(rewardtest::contains(texts, "X 2"));
    EXPECT_TRUE(rewardtest::contains(texts, LanguageManager::getInstace()->getText("popup_txt_chance")));
    EXPECT_TRUE(rewardtest::contains(rewardtest::rewardPictures(popup->getRewardNode()),
                                     "images/popup/item/cbg_x2.png"));
    EXPECT_EQ(findAll<SpriteButton>(popup->getRewardNode()).size(), 1u);

    // The friends are filled in by hand, so the callback can run without a real invitation; their
    // number becomes the invite count.
    popup->invitedFriends = {"f1", "f2", "f3"};
    popup->onInviteCallback();
    EXPECT_EQ(popup->invite, 3);
    const std::vector<IngameItemCount*> badges = findAll<IngameItemCount>(popup->getRewardNode());
    ASSERT_EQ(badges.size(), 1u);
    // The offer doubles the usual 2 to 4. It does not add one for each friend, which would give 5.
    EXPECT_EQ(badges[0]->count, 4);
    popup->onAcceptHandler();
    // The report carries the number of invited friends, where a plain accept sends 0.
    EXPECT_EQ(queued("postItemUnlock")[0]->getParam("invite"), "3");
}

}  // namespace
