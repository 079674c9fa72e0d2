/*
 * Drives the real user panel on an open map and checks its wand, gold and piece counters, the
 * floats that rise when a number grows, and the shops the counters open. Most tests set the
 * player's fields, open the map, change the fields again and announce them; the panel then
 * compares the new values with those it last showed. Fields changed without an announcement reach
 * only the wand timer, which refreshes itself while it counts. Floats and countdowns need
 * simulated time to pass, so the waits are chosen to fall inside or beyond an animation. The
 * player, the cell size and the pending piece reward are global state, which tests reset between
 * rows where it matters.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "PanelTestSupport.h"
#include "core/GameConfig.h"
#include "core/WandTimerRule.h"
#include "map/PanelCounter.h"
#include "map/UserItem.h"

namespace {

using maptest::PanelTest;
using maptest::picturePath;

class UserPanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The cell size is static and outlives the test, so it is saved here and put back in
        // TearDown. Zero gives floats their smallest rise, whatever ran before.
        savedCellSize = GameConfig::m_CellSize;
        GameConfig::m_CellSize = 0;
    }
    void TearDown() override {
        GameConfig::m_CellSize = savedCellSize;
        PanelTest::TearDown();
    }
    // The floats on the panel itself (gold and piece growth), in order.
    std::vector<UserItem*> panelFloats() const { return childrenOf<UserItem>(userPanel()); }
    // Reads the first text box under the float's node. The bracketed words make a missing item or
    // text show up as a failed comparison instead of a crash.
    static std::string floatText(const UserItem* item) {
        if (!item || !item->floatNode) return "<none>";
        for (loom::Node* child : item->floatNode->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child)) return box->getText();
        return "<no text>";
    }
    // The icon is recognised as the first child that is not a text box, so a further plain child
    // placed before it would be taken for the icon.
    static std::string floatIcon(const UserItem* item) {
        if (!item || !item->floatNode) return "<none>";
        for (loom::Node* child : item->floatNode->getChildren())
            if (!dynamic_cast<TextBox*>(child)) return picturePath(child);
        return "<no icon>";
    }
    // Asks the scheduler whether the panel is registered for updates, which tells a running
    // countdown from a stopped one even when the text looks the same.
    bool counting() const { return loom::Director::getInstance()->getScheduler()->hasUpdate(userPanel()); }
    void leaveMap() {
        if (map()) map()->removeFromParentAndCleanup(true);
        frames(1);
    }
    int savedCellSize = 0;
};

TEST_F(UserPanelTest, BuildsTheThreeCountersFromThePlayerState) {
    playerAt(20, 2, 3);
    player()->coin = 1234567;
    player()->piece = 42;
    // The field holds seconds already waited, not seconds left: 600 of a 1800-second period leaves
    // 1200, shown as 20:00.
    player()->brushTime = 600;
    openMap();
    UserPanel* panel = userPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), MapLayout::userPanel(MapLayout::current()));

    struct CounterCase {
        const char* name;
        PanelCounter* counter;
        loom::Vec2 position;
        const char* icon;
        float iconX;
        TextBox* label;
        const char* shows;
    };
    // The counters sit 65 points apart, and the piece icon is 4 points further right than the
    // other two.
    const CounterCase cases[] = {
        {"wands", panel->wandButton.get(), loom::Vec2(111, 0), "images/panels/icon_wand.png", -79,
         panel->timeLabel.get(), "20:00"},
        {"gold", panel->goldButton.get(), loom::Vec2(111, -65), "images/panels/icon_gold.png", -79,
         panel->goldLabel.get(), "1,234,567"},
        {"pieces", panel->pieceButton.get(), loom::Vec2(111, -130), "images/panels/icon_puzzle.png", -75,
         panel->pieceLabel.get(), "42"},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.counter, nullptr);
        EXPECT_EQ(c.counter->getParent(), panel);
        EXPECT_EQ(c.counter->getPosition(), c.position);
        EXPECT_TRUE(c.counter->isEnabled());
        EXPECT_EQ(c.counter->getContentSize(), loom::Size2(200, 56));
        EXPECT_EQ(picturePath(c.counter->icon.get()), c.icon);
        EXPECT_EQ(c.counter->icon->getPosition().x, c.iconX);
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getPosition(), loom::Vec2(-16, -2));
        EXPECT_EQ(c.label->getBoxWidth(), 75);
        EXPECT_EQ(c.label->getTextAlign(), TEXT_CENTER);
        EXPECT_EQ(text(c.label), c.shows);
    }
    ASSERT_NE(panel->wandCountLabel, nullptr);
    EXPECT_EQ(text(panel->wandCountLabel.get()), "3");
    EXPECT_EQ(panel->wandCountLabel->getPosition(), loom::Vec2(-79, -2));
    ASSERT_NE(panel->unlimitedIcon, nullptr);
    // The count and the unlimited icon share one place, so only one of them may be visible.
    EXPECT_FALSE(panel->unlimitedIcon->isVisible());
    EXPECT_EQ(panel->shownGold, 1234567);
    EXPECT_EQ(panel->shownPieces, 42);
}

TEST_F(UserPanelTest, TheWandCounterShowsFullACountdownOrTheMembershipTime) {
    struct WandCase {
        const char* name;
        int membershipType;
        int membershipLeft;
        int brush;
        int brushMax;
        int brushTime;
        bool countShown;
        const char* timer;  // null: the "full" text
        bool counting;
    };
    // With 1799 seconds waited one second is left, hence 00:01. A clock of -1 means full only when
    // no wand is missing; with 4 of 5 wands it counts as a whole period, 30:00. Membership hides
    // the count even when wands are missing, and its remaining time replaces the refill timer: 3 *
    // 3600 + 5 seconds reads 03:00:05.
    const WandCase cases[] = {
        {"full", 0, 0, 5, 5, -1, true, nullptr, false},
        {"one wand used", 0, 0, 4, 5, 0, true, "30:00", true},
        {"refilling", 0, 0, 2, 5, 1799, true, "00:01", true},
        {"a stale refill clock", 0, 0, 4, 5, -1, true, "30:00", true},
        {"unlimited", 1, 3 * 3600 + 5, 5, 5, -1, false, "03:00:05", true},
        {"unlimited for days", 3, 100 * 3600, 2, 5, 30, false, "4 days", true},
    };
    for (const WandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player object for each row, so membership or refill values from the row before
        // cannot leak in.
        UserInfo::destroyInstance();
        playerAt(20, 2, c.brush);
        player()->brushMax = c.brushMax;
        player()->brushTime = c.brushTime;
        player()->membershipType = c.membershipType;
        player()->membershipLeftSeconds = c.membershipLeft;
        openMap();
        UserPanel* panel = userPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->wandCountLabel->isVisible(), c.countShown);
        EXPECT_EQ(panel->unlimitedIcon->isVisible(), !c.countShown);
        const std::string expected = c.timer ? c.timer : english(WandTimerRule::kFullKey);
        // 100 hours are four whole days and four hours, and the rest is dropped. The day text
        // comes from the language table, so the literal in the row is not what is compared here.
        if (c.membershipLeft >= 100 * 3600)
            EXPECT_EQ(text(panel->timeLabel.get()),
                      StringUtil::fillPlaceholder(english("common_txt_day"), "4"));
        else
            EXPECT_EQ(text(panel->timeLabel.get()), expected);
        EXPECT_EQ(counting(), c.counting);
    }
}

TEST_F(UserPanelTest, TheCountdownRefreshesTwiceASecondAndStopsWhenFull) {
    playerAt(20, 2, 5);
    openMap();
    UserPanel* panel = userPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(counting());
    EXPECT_EQ(text(panel->timeLabel.get()), english("common_txt_full"));

    // A wand is spent: the counter counts down from a whole period again.
    player()->brush = 4;
    player()->brushTime = 0;
    announceUserInfo();
    EXPECT_EQ(text(panel->wandCountLabel.get()), "4");
    EXPECT_EQ(text(panel->timeLabel.get()), "30:00");
    EXPECT_TRUE(counting());

    // No announcement follows: the running countdown picks this up by itself. The wait of 0.7
    // seconds is longer than one half-second refresh, and 1800 - 10 = 1790 seconds reads 29:50.
    player()->brushTime = 10;
    seconds(0.7);
    EXPECT_EQ(text(panel->timeLabel.get()), "29:50");
    // The count itself only follows the player state announcements.
    player()->brush = 3;
    seconds(0.7);
    EXPECT_EQ(text(panel->wandCountLabel.get()), "4");

    // Both fields go back to the full state before the announcement, which must also stop the
    // updates, not only change the text.
    player()->brush = 5;
    player()->brushTime = -1;
    announceUserInfo();
    EXPECT_EQ(text(panel->wandCountLabel.get()), "5");
    EXPECT_EQ(text(panel->timeLabel.get()), english("common_txt_full"));
    EXPECT_FALSE(counting());
}

TEST_F(UserPanelTest, MembershipStartingOrEndingSwapsTheCountAndTheIconAtOnce) {
    playerAt(20, 2, 2);
    player()->brushTime = 900;
    openMap();
    UserPanel* panel = userPanel();
    ASSERT_NE(panel, nullptr);

    player()->membershipType = 1;
    player()->membershipLeftSeconds = 7200;
    announceUserInfo();
    EXPECT_FALSE(panel->wandCountLabel->isVisible());
    EXPECT_TRUE(panel->unlimitedIcon->isVisible());
    // The timer is in step with the player state at once, not half a second later.
    EXPECT_EQ(text(panel->timeLabel.get()), "02:00:00");

    // Only the type is reset and the 7200 seconds stay in place, so the type alone has to end the
    // membership. The refill clock was never touched: 900 of 1800 seconds leaves 15:00.
    player()->membershipType = 0;
    announceUserInfo();
    EXPECT_TRUE(panel->wandCountLabel->isVisible());
    EXPECT_FALSE(panel->unlimitedIcon->isVisible());
    EXPECT_EQ(text(panel->wandCountLabel.get()), "2");
    EXPECT_EQ(text(panel->timeLabel.get()), "15:00");
    EXPECT_TRUE(counting());
}

TEST_F(UserPanelTest, GrowingGoldOrPiecesFloatsUpAndSpendingOnlyChangesTheNumber) {
    struct ChangeCase {
        const char* name;
        int goldFrom, goldTo, piecesFrom, piecesTo;
        const char* goldShows;
        const char* piecesShows;
        std::vector<std::string> floats;  // text of each float, gold first
        std::vector<loom::Vec2> at;
    };
    // A float shows the difference without digit grouping, the label the total with it: 7 to 1007
    // pieces gives "+1000" beside "1,007". Floats start 70 points right of their counter, so gold
    // at (111, -65) floats from (181, -65).
    const ChangeCase cases[] = {
        {"gold grows", 100, 600, 7, 7, "600", "7", {"+500"}, {loom::Vec2(181, -65)}},
        {"gold spent", 600, 100, 7, 7, "100", "7", {}, {}},
        {"pieces grow", 100, 100, 7, 1007, "100", "1,007", {"+1000"}, {loom::Vec2(181, -130)}},
        {"pieces spent", 100, 100, 90, 10, "100", "10", {}, {}},
        {"both grow",
         100,
         150,
         1,
         2,
         "150",
         "2",
         {"+50", "+1"},
         {loom::Vec2(181, -65), loom::Vec2(181, -130)}},
        {"nothing changed", 100, 100, 7, 7, "100", "7", {}, {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::destroyInstance();
        playerAt(20, 2);
        player()->coin = c.goldFrom;
        player()->piece = c.piecesFrom;
        openMap();
        UserPanel* panel = userPanel();
        ASSERT_NE(panel, nullptr);
        // Changed only after the map is open, because the values present at opening are the
        // baseline and do not float.
        player()->coin = c.goldTo;
        player()->piece = c.piecesTo;
        announceUserInfo();
        EXPECT_EQ(text(panel->goldLabel.get()), c.goldShows);
        EXPECT_EQ(text(panel->pieceLabel.get()), c.piecesShows);
        // These pointers are borrowed from the panel and dangle once the floats remove themselves,
        // so the list is fetched again after the wait.
        const std::vector<UserItem*> floats = panelFloats();
        ASSERT_EQ(floats.size(), c.floats.size());
        for (std::size_t i = 0; i < floats.size(); ++i) {
            EXPECT_EQ(floatText(floats[i]), c.floats[i]);
            EXPECT_EQ(floats[i]->getPosition(), c.at[i]);
        }
        // The baseline follows spending as well; otherwise the next growth would be measured from
        // the old, higher number.
        EXPECT_EQ(panel->shownGold, c.goldTo);
        EXPECT_EQ(panel->shownPieces, c.piecesTo);
        // Every float takes itself away.
        seconds(1.7);
        EXPECT_TRUE(panelFloats().empty());
    }
}

// A reply's count below anything a player can hold shows as none, and the next reply grows the
// counter from there: no counter below none, no float of a number that wrapped round.
TEST_F(UserPanelTest, CountsFromBeyondTheirRangeShowAsNoneAndTheNextGrowsFromThere) {
    // -3000000000 does not fit a 32-bit int, whose lowest value is -2147483648. The gold counter
    // shows 0, and the next reply of 100 floats 100 - 0 = "+100". Each reply names one field, and
    // the other counter must keep its number.
    const struct {
        const char* name;
        const char* first;
        const char* goldFirst;
        const char* piecesFirst;
        const char* then;
        const char* goldShows;
        const char* piecesShows;
        const char* floats;
    } cases[] = {
        {"gold below any", R"({"coin": -3000000000})", "0", "7", R"({"coin": 100})", "100", "7", "+100"},
        {"pieces far below any", R"({"piece": -1e300})", "50", "0", R"({"piece": 5})", "50", "5", "+5"},
        {"pieces below any", R"({"piece": -3e9})", "50", "0", R"({"piece": 5})", "50", "5", "+5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::destroyInstance();
        playerAt(20, 2);
        player()->coin = 50;
        player()->piece = 7;
        openMap();
        UserPanel* panel = userPanel();
        ASSERT_NE(panel, nullptr);
        rapidjson::Document reply;
        reply.Parse(c.first);
        // The test sends no announcement of its own here: taking in the reply has to reach the
        // panel by itself.
        player()->setUserInfo(reply);
        // Going from 50 or 7 down to none counts as spending, so no float may appear.
        EXPECT_TRUE(panelFloats().empty()) << "nothing grew";
        EXPECT_EQ(text(panel->goldLabel.get()), c.goldFirst);
        EXPECT_EQ(text(panel->pieceLabel.get()), c.piecesFirst);
        reply.Parse(c.then);
        player()->setUserInfo(reply);
        EXPECT_EQ(text(panel->goldLabel.get()), c.goldShows);
        EXPECT_EQ(text(panel->pieceLabel.get()), c.piecesShows);
        const std::vector<UserItem*> floats = panelFloats();
        ASSERT_EQ(floats.size(), 1u);
        EXPECT_EQ(floatText(floats[0]), c.floats);
        seconds(1.7);
    }
}

TEST_F(UserPanelTest, AJigsawStageRewardFloatsThirtyPlusTheFoundPiecesThenTheCounterCatchesUp) {
    playerAt(20, 2);
    // The 135 pieces already include the reward of 30 + 5, so the counter has to open at 135 - 35
    // = 100 and catch up later.
    player()->piece = 135;
    EpisodeMain::m_PieceCount = 5;
    openMap();
    UserPanel* panel = userPanel();
    ASSERT_NE(panel, nullptr);
    // Opening the map uses up the pending reward; a value left behind would be paid out again on
    // the next visit.
    EXPECT_EQ(EpisodeMain::m_PieceCount, 0);
    EXPECT_EQ(text(panel->pieceLabel.get()), "100");
    // This float hangs on the piece counter, not on the panel, so panelFloats() does not see it.
    // Its place (70, 0) is relative to the counter and matches (181, -130) on the panel.
    const std::vector<UserItem*> floats = childrenOf<UserItem>(panel->pieceButton.get());
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floatText(floats[0]), "30+5");
    EXPECT_EQ(floatIcon(floats[0]), "images/panels/icon_puzzle.png");
    EXPECT_EQ(floats[0]->getPosition(), loom::Vec2(70, 0));

    // After one second the float is still under way and the number must wait; after 1.7 seconds in
    // all it has gone and the counter shows the full amount.
    seconds(1.0);
    EXPECT_EQ(text(panel->pieceLabel.get()), "100");
    seconds(0.7);
    EXPECT_EQ(text(panel->pieceLabel.get()), "135");
    EXPECT_EQ(panel->shownPieces, 135);
    EXPECT_TRUE(childrenOf<UserItem>(panel->pieceButton.get()).empty());
}

TEST_F(UserPanelTest, APlayerStateChangeDuringTheJigsawRewardFloatsOnlyWhatIsNew) {
    struct DuringCase {
        const char* name;
        int morePieces;
        std::vector<std::string> panelFloats;
        const char* showsMeanwhile;
    };
    // While the reward is pending the counter stays 35 behind the player. Ten more pieces make
    // 145, so it floats "+10" and shows 110; ten spent make 125, so it shows 90 without a float.
    const DuringCase cases[] = {
        // The map's arrival refresh announces the state the reward is already part of.
        {"the same pieces", 0, {}, "100"},
        {"ten more pieces", 10, {"+10"}, "110"},
        {"ten pieces spent", -10, {}, "90"},
    };
    for (const DuringCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving a map empties its part of the mailbox, so the last one goes before the new reward.
        leaveMap();
        UserInfo::destroyInstance();
        playerAt(20, 2);
        player()->piece = 135;
        EpisodeMain::m_PieceCount = 5;
        openMap();
        UserPanel* panel = userPanel();
        ASSERT_NE(panel, nullptr);
        // Early enough that the reward float is still running when the change is announced.
        seconds(0.3);
        player()->piece += c.morePieces;
        announceUserInfo();
        std::vector<std::string> texts;
        for (UserItem* item : panelFloats()) texts.push_back(floatText(item));
        EXPECT_EQ(texts, c.panelFloats);
        EXPECT_EQ(text(panel->pieceLabel.get()), c.showsMeanwhile);
        // Together with the first 0.3 seconds this outlasts the reward, so the 35 held back must
        // now be part of the number, without undoing the change made meanwhile.
        seconds(1.6);
        EXPECT_EQ(text(panel->pieceLabel.get()), StringUtil::getItoS(player()->piece));
        EXPECT_EQ(panel->shownPieces, player()->piece);
    }
}

TEST_F(UserPanelTest, EachCounterOpensItsShopOnTheLowerLayer) {
    struct ShopCase {
        const char* name;
        // A function rather than a pointer, because the counters do not exist until the row has
        // opened its map.
        PanelCounter* (*counter)(UserPanel*);
        maptest::Opened opened;
    };
    const ShopCase cases[] = {
        {"wands", [](UserPanel* p) { return p->wandButton.get(); }, {"user_buy_shop", POPUP_BUY_WAND, 0}},
        {"gold", [](UserPanel* p) { return p->goldButton.get(); }, {"gold_shop", 0, 0}},
        {"pieces", [](UserPanel* p) { return p->pieceButton.get(); }, {"user_buy_shop", POPUP_BUY_PUZZLE, 0}},
    };
    for (const ShopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record belongs to the fixture and would otherwise still hold the previous row's
        // shop.
        opened.clear();
        playerAt(20, 2);
        openMap();
        UserPanel* panel = userPanel();
        ASSERT_NE(panel, nullptr);
        afterGuard();
        tapNode(c.counter(panel));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.opened);
        ASSERT_NE(openCard(), nullptr);
        EXPECT_EQ(openCard()->getLocalZOrder(), GameManager::kPopupOrder);
        // Closes the card so that the next row starts without an open popup.
        manager->removeAllPopup();
        frames(1);
    }
}

TEST_F(UserPanelTest, WithoutAShopNothingOpensAndNothingBreaks) {
    // SetUp has already installed the shop hooks, so they are emptied again here. The two taps
    // cover both kinds of shop hook, one without an argument and one that takes a popup type.
    MapPanelHooks::clear();
    playerAt(20, 2);
    openMap();
    afterGuard();
    tapNode(userPanel()->goldButton.get());
    afterGuard();
    tapNode(userPanel()->wandButton.get());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(manager->getPopupTags().empty());
}

TEST_F(UserPanelTest, OutsideTheMapThePanelBuildsNoCountersButFollowsThePlayer) {
    playerAt(20, 2);
    // Held by a RefPtr because the panel has no parent until the map is open and takes it as a
    // child.
    loom::RefPtr<UserPanel> panel(UserPanel::create(3));
    ASSERT_NE(panel, nullptr);
    openMap();
    map()->addChild(panel.get());
    frames(1);
    EXPECT_EQ(panel->wandButton, nullptr);
    EXPECT_EQ(panel->goldButton, nullptr);
    player()->coin = 900;
    announceUserInfo();
    // The baseline moves on although there is no label to show it, and the growth to 900 must not
    // float.
    EXPECT_EQ(panel->shownGold, 900);
    EXPECT_TRUE(childrenOf<UserItem>(panel.get()).empty());
}

TEST_F(UserPanelTest, EnteringTheSceneTwiceKeepsOneListener) {
    playerAt(20, 2);
    openMap();
    // Taking the panel out of its parent drops the parent's hold on it, so this reference keeps it
    // alive until it is added back.
    loom::RefPtr<UserPanel> panel(userPanel());
    ASSERT_NE(panel, nullptr);
    loom::Node* parent = panel->getParent();
    // Removed without cleanup, so the same panel enters the scene a second time with its children
    // in place. Building again on entry would leave six counters instead of three.
    panel->removeFromParentAndCleanup(false);
    parent->addChild(panel.get());
    frames(1);
    EXPECT_EQ(childrenOf<PanelCounter>(panel.get()).size(), 3u);
    player()->coin += 10;
    announceUserInfo();
    EXPECT_EQ(panelFloats().size(), 1u);
}

TEST_F(UserPanelTest, TheFloatRisesACellOrThirtyPointsAndPlaysTheEarnSound) {
    struct RiseCase {
        int cellSize;
        float rise;
    };
    // The rise is the larger of the cell size and 30 points: 20 still gives 30, while 48 gives 48.
    const RiseCase cases[] = {{0, 30}, {20, 30}, {48, 48}};
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.cellSize);
        GameConfig::m_CellSize = c.cellSize;
        playerAt(20, 2);
        openMap();
        // Drops sounds recorded while the map opened, so the count below covers the float alone.
        loom::AudioEngine::getInstance()->clearCalls();
        // The reference keeps the item readable after it has removed itself from the map. The
        // sound is counted before the item is added, so it must come from creating it.
        loom::RefPtr<UserItem> item(UserItem::create(REWARD_GOLD, 12, 0));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(floatIcon(item.get()), "images/panels/icon_gold.png");
        EXPECT_EQ(floatText(item.get()), "+12");
        int earnSounds = 0;
        for (const loom::AudioCall& call : loom::AudioEngine::getInstance()->getCalls())
            if (call.op == loom::AudioOp::PlayEffect && call.path == UserItem::kEarnSound && !call.loop)
                ++earnSounds;
        EXPECT_EQ(earnSounds, 1);
        int completions = 0;
        item->onCompleted = [&completions] { ++completions; };
        map()->addChild(item.get());
        // Nothing shows on the first frame: the node starts at no size and fully transparent, then
        // grows to full size within 0.4 seconds.
        EXPECT_EQ(item->floatNode->getScale(), 0.0f);
        EXPECT_EQ(item->floatNode->getOpacity(), 0);
        seconds(0.4);
        EXPECT_EQ(item->floatNode->getScale(), 1.0f);
        seconds(1.2);
        EXPECT_EQ(item->floatNode->getPosition(), loom::Vec2(0, c.rise));
        // The callback must run once and no more, and by then or in the same stretch of time the
        // item has left its parent.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(item->getParent(), nullptr);
    }
}

TEST(UserItemText, ShowsTheAmountOrTheBonusThenTheAmount) {
    struct TextCase {
        int amount;
        int bonus;
        const char* shows;
    };
    // A bonus above zero comes first and the plus sign moves between the numbers, even for an
    // amount of 0: "30+0". A bonus of zero or less is ignored, so 7 with -1 reads "+7".
    const TextCase cases[] = {{500, 0, "+500"}, {5, 30, "30+5"}, {0, 30, "30+0"}, {7, -1, "+7"}};
    for (const TextCase& c : cases) EXPECT_EQ(UserItem::rewardText(c.amount, c.bonus), c.shows) << c.shows;
    EXPECT_STREQ(UserItem::iconFor(REWARD_GOLD), "images/panels/icon_gold.png");
    EXPECT_STREQ(UserItem::iconFor(REWARD_PIECE), "images/panels/icon_puzzle.png");
    // A type that is neither gold nor pieces falls back to the puzzle icon instead of returning
    // null.
    EXPECT_STREQ(UserItem::iconFor(7), "images/panels/icon_puzzle.png");
}

}  // namespace
