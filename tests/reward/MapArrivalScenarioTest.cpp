/*
 * Plays the map's popup sequence from loading to its end, with canned server replies going in and
 * real taps on the buttons. Each scenario sets its replies first, because gameLoading() starts the
 * requests that use them. It then pumps until the popup it wants is open, and finally until the
 * map reports popupsFinished. The checks compare the commands that reached the server, the
 * player's coins and the map's static notes. Those notes and the hooks outlive a test, so the
 * fixture clears them both before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameScreens.h"
#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "engine/Engine.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "network/NetworkTestSupport.h"
#include "reward/DailyStamp.h"
#include "reward/DailyStampItem.h"
#include "reward/DailyStampRules.h"
#include "reward/ItemGift.h"
#include "reward/RewardHooks.h"
#include "support/FreshGame.h"

namespace {

// The game arriving at the map after loading the player state from the loopback game server,
// with the real screens plugged in as at launch.
class MapArrivalScenarioTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        GameConfig* config = GameConfig::getInstance();
        // The configuration is a shared instance, so the size found here is kept for TearDown to
        // put back.
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(1100, 640);
        config->setStageJson();
        TimerUtil::getInstance()->initTimer();
        // The clearing comes before the install; the other way round it would wipe hooks that the
        // install had just set.
        clearMailbox();
        EpisodeMainHooks::clear();
        RewardHooks::clear();
        GameScreens::install();
    }
    // Undoes this fixture's own changes first and leaves the base fixture for last, the reverse of
    // SetUp.
    void TearDown() override {
        EpisodeMainHooks::clear();
        RewardHooks::clear();
        clearMailbox();
        GameConfig::getInstance()->setContentSize(savedWidth, savedHeight);
        NetworkTest::TearDown();
    }
    static void clearMailbox() { gktest::emptyMapMailbox(); }

    // Null while there is no scene or while the scene's main layer is something other than the
    // map, so it can serve directly as a waiting condition.
    EpisodeMain* map() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene ? dynamic_cast<EpisodeMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag))
                     : nullptr;
    }
    template <class Popup>
    Popup* openPopup() const {
        loom::Scene* scene = manager->getCurrentScene();
        if (!scene) return nullptr;
        // A popup that is already closing is passed over. Otherwise a wait for the next popup of
        // the same type could end on the one that is just leaving.
        for (int tag : manager->getPopupTags()) {
            auto* popup = dynamic_cast<Popup*>(scene->getChildByTag(tag));
            if (popup && !popup->isClosing()) return popup;
        }
        return nullptr;
    }
    // A finger on the button once it takes taps (the loading overlay gone, the popup settled).
    void tapWhenReady(SpriteButton* button) {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return button->isEnabled() && overlayGone(); }));
        // The condition is never true, so this simply lets 40 frames pass for the popup to settle.
        gktest::pumpFramesUntil([] { return false; }, 40);
        // A node's position is given in its parent's coordinates, so the parent does the
        // conversion; the button itself would add its own offset once more.
        const loom::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        loom::Director::getInstance()->getTouchInput()->tap(at);
    }
    // Without a scene the answer is false, so a change of scene does not count as ready for a tap.
    bool overlayGone() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene && !scene->getChildByTag(GameManager::kProgressTag);
    }
    // The start is capped at the number of commands: from 5 with only 3 received, the result is
    // empty instead of a range that begins past the end.
    std::vector<std::string> commandsSince(std::size_t from) const {
        const std::vector<std::string> all = server.commands();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())),
                                        all.end());
    }

    int savedWidth = 0;
    int savedHeight = 0;
};

TEST_F(MapArrivalScenarioTest, ArrivesWithAStampAndAnOperatorGiftWaitingAndWalksTheSequence) {
    // Two operator gifts and a due stamp. The items are all unlocked because the stamp step is
    // skipped while one is still locked.
    server.setDefault(
        "getUserInfoAll",
        ServerReply::json(R"({"packet_status":0,"useridx":"77","name":"Ada","coin":640,"piece":12,)"
                          R"("stage":30,"brushmax":5,"episodes":[{"episode":1},{"episode":2},{"episode":3}],)"
                          R"("daily":1,"admingiftlist":"501,502",)"
                          R"("items":{"U1":1,"U2":1,"U3":1,"U4":1,"U5":1,"U10":1}})"));
    server.setDefault("getAdminGift",
                      ServerReply::json(R"({"packet_status":0,"gift":{"type":1,"title":"Thank you",)"
                                        R"("description":"popup_msg_welcome","category":4,"amount":300}})"));
    server.setDefault("postAdminGift", ServerReply::json(R"({"packet_status":0,"category":4})"));
    server.setDefault("getDailyStamp", ServerReply::json(R"({"packet_status":0,"daily":3})"));
    // The reloaded coins are the 640 from loading plus the gift's 300.
    server.setDefault("getUserInfo", ServerReply::json(R"({"packet_status":0,"coin":940})"));

    // Commands sent before this point are left out of the comparison below.
    const std::size_t before = server.commands().size();
    manager->gameLoading();
    ASSERT_TRUE(pumpUntil([this] { return map() && openPopup<ItemGift>(); }));
    // Gift 501 left the list when its popup opened. One arrival takes one gift, so 502 stays
    // behind.
    EXPECT_EQ(EpisodeMain::m_AdminGiftList, std::vector<std::string>{"502"});

    // The operator gift: fetched, shown, claimed; the gold flies before the state reloads.
    ItemGift* gift = openPopup<ItemGift>();
    // The popup opens before its gift has been fetched, and there is no receive button until the
    // answer has been handled.
    ASSERT_TRUE(pumpUntil([&] { return gift->getReceiveButton() != nullptr; }));
    EXPECT_EQ(gift->getTitleText()->getText(), "Thank you");
    tapWhenReady(gift->getReceiveButton());
    ASSERT_TRUE(pumpUntil([this] { return openPopup<DailyStamp>() != nullptr; }));

    // The stamp card: day 3 due, claimed.
    DailyStamp* stamp = openPopup<DailyStamp>();
    // This button is waited on until it is enabled, not until it exists, as the gift's was.
    ASSERT_TRUE(pumpUntil([&] { return stamp->getReceiveButton()->isEnabled(); }));
    // Days count from 1 and cards from 0: for day 3, card 2 is today's and card 1, day 2, is
    // already completed.
    EXPECT_EQ(stamp->getCards()[2]->getLook(), DailyStampRules::LOOK_TODAY);
    EXPECT_EQ(stamp->getCards()[1]->getLook(), DailyStampRules::LOOK_COMPLETED);
    tapWhenReady(stamp->getReceiveButton());
    ASSERT_TRUE(pumpUntil([this] { return map()->popupsFinished; }));
    EXPECT_TRUE(queueDrained());

    // Each claim is followed by its own getUserInfo. The first one comes before getDailyStamp, so
    // the stamp step starts only after the gift's reload has been asked for.
    const std::vector<std::string> expected = {"getUserInfoAll", "getAdminGift",  "postAdminGift",
                                               "getUserInfo",    "getDailyStamp", "postDailyStamp",
                                               "getUserInfo"};
    EXPECT_EQ(commandsSince(before), expected);
    const std::vector<ReceivedRequest> received = server.received();
    for (const ReceivedRequest& request : received) {
        // Fetching and claiming must both name the gift that was taken, not the 502 now at the
        // front of the list.
        if (request.cmd == "getAdminGift" || request.cmd == "postAdminGift") {
            EXPECT_EQ(request.param("giftidx"), "501");
        }
        if (request.cmd == "postDailyStamp") {
            EXPECT_EQ(request.param("ver"), "2");
        }
    }
    EXPECT_EQ(UserInfo::getInstance()->coin, 940) << "the reloaded state brought the gold";
    // The note set by "daily":1 is used up once the stamp card has been shown.
    EXPECT_FALSE(EpisodeMain::m_DailyGift);
    EXPECT_TRUE(manager->getPopupTags().empty());
}

TEST_F(MapArrivalScenarioTest, AGiftWhoseClaimMeetsNoConnectionClosesAndTheSequenceGoesOn) {
    // The same player as above with a single gift. The stamp is due here too, so its absence later
    // comes from the lost connection.
    server.setDefault(
        "getUserInfoAll",
        ServerReply::json(R"({"packet_status":0,"useridx":"77","name":"Ada","coin":640,"piece":12,)"
                          R"("stage":30,"brushmax":5,"episodes":[{"episode":1},{"episode":2},{"episode":3}],)"
                          R"("daily":1,"admingiftlist":"501",)"
                          R"("items":{"U1":1,"U2":1,"U3":1,"U4":1,"U5":1,"U10":1}})"));
    server.setDefault("getAdminGift",
                      ServerReply::json(R"({"packet_status":0,"gift":{"type":1,"title":"Thank you",)"
                                        R"("description":"popup_msg_welcome","category":4,"amount":300}})"));
    manager->gameLoading();
    ASSERT_TRUE(pumpUntil([this] { return map() && openPopup<ItemGift>(); }));
    // Held, to look at it once it has gone.
    loom::RefPtr<ItemGift> gift(openPopup<ItemGift>());
    ASSERT_TRUE(pumpUntil([&] { return gift->getReceiveButton() != nullptr; }));

    // The connection goes before the player claims.
    gk::StandInActivity::setNetworkConnected(false);
    tapWhenReady(gift->getReceiveButton());
    // The failed claim must not hold up the map: the remaining steps still run to the end.
    ASSERT_TRUE(pumpUntil([this] { return map()->popupsFinished; }));
    NoticePopup* notice = noticeOnScreen();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPopupType(), POPUP_INTERNET_CHECK);
    EXPECT_EQ(gift->getParent(), nullptr) << "the gift has closed";
    // Offline the stamp waits for a later visit.
    EXPECT_EQ(openPopup<DailyStamp>(), nullptr);
    // Only showing the stamp clears this note, so it is still set.
    EXPECT_TRUE(EpisodeMain::m_DailyGift);
    const std::vector<std::string> seen = server.commands();
    // The claim never reached the server and nothing was reloaded, so the coins stay at the 640
    // from loading instead of rising to 940.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "postAdminGift"), 0);
    EXPECT_EQ(UserInfo::getInstance()->coin, 640);
}

}  // namespace
