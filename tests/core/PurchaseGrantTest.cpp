/*
 * Feeds purchase replies, written as JSON text, to PurchaseGrant and compares what the player
 * holds afterwards and which follow-up step comes back. The tables go through apply, which handles
 * category, amounts, a bundle's extra and the balances, and through takeBalances, which deals with
 * gold and pieces alone. The player is the UserInfo singleton, so state would leak from one row to
 * the next; the tables therefore build a fresh player before each row. The expected numbers are
 * absolute and make sense only against that starting player.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/PurchaseGrant.h"
#include "core/UserInfo.h"
#include "support/TestEnvironment.h"

namespace {

using FollowUp = PurchaseGrant::FollowUp;

class PurchaseGrantTest : public ::testing::Test {
protected:
    // The environment member is built before SetUp and destroyed after TearDown, so the player is
    // created and destroyed while it exists.
    void SetUp() override { freshPlayer(); }
    void TearDown() override { UserInfo::destroyInstance(); }

    // 100 gold, 20 pieces, 3 of 5 wands with a refill running.
    void freshPlayer() {
        // Dropping the singleton first gives a new object, so fields not set below start from
        // their own defaults. It also makes earlier UserInfo pointers stale, which is why user is
        // fetched again.
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        user->coin = 100;
        user->piece = 20;
        user->brushMax = 5;
        user->brush = 3;
        // A running refill has a time other than the -1 expected after a full grant, so that test
        // can tell a stopped refill from one that never ran.
        user->brushTime = 600;
    }

    TestEnvironment env;
    UserInfo* user = nullptr;
};

TEST_F(PurchaseGrantTest, TheReplyGivesTheProductByCategory) {
    struct Case {
        const char* reply;
        FollowUp followUp;
        int coin, piece, brush, brushMax;
    };
    // Starting from 3 of 5 wands, an amount of 10 would give 13 and is cut to 5. An amount of
    // 2147483647 must also end at 5, so adding it to 3 must not wrap around to a negative count. A
    // brushmax of 2 is below the current 5: the maximum stays and the wands are still filled.
    // Numbers may come as text, but a category must be text: the number 4 counts as no category.
    const Case cases[] = {
        {R"({"category":"4","coin":410})", FollowUp::None, 410, 20, 3, 5},
        {R"({"category":"6","coin":61,"piece":70})", FollowUp::None, 61, 70, 3, 5},
        {R"({"category":"8","coin":11})", FollowUp::None, 11, 20, 3, 5},
        {R"({"category":"7","coin":"90"})", FollowUp::None, 90, 20, 3, 5},
        // Wands are added to what the player holds, up to the maximum.
        {R"({"category":"1","amount":1,"coin":81})", FollowUp::None, 81, 20, 4, 5},
        {R"({"category":"1","amount":"10","coin":21})", FollowUp::None, 21, 20, 5, 5},
        {R"({"category":"1","amount":2147483647})", FollowUp::None, 100, 20, 5, 5},
        // A new maximum fills the wands up to it.
        {R"({"category":"2","brushmax":6})", FollowUp::None, 100, 20, 6, 6},
        {R"({"category":"2","brushmax":"7"})", FollowUp::None, 100, 20, 7, 7},
        {R"({"category":"2"})", FollowUp::None, 100, 20, 5, 5},
        {R"({"category":"2","brushmax":2})", FollowUp::None, 100, 20, 5, 5},
        // Unlimited wands live on the server.
        {R"({"category":"3"})", FollowUp::ReloadPlayerState, 100, 20, 3, 5},
        {R"({"category":"9"})", FollowUp::ReloadPlayerState, 100, 20, 3, 5},
        {R"({"category":"99","coin":5})", FollowUp::ReloadPlayerState, 5, 20, 3, 5},
        // Items come as the whole item list; without it the state is read again.
        {R"({"category":"5","coin":51,"items":{"I1":2}})", FollowUp::MergeReply, 51, 20, 3, 5},
        {R"({"category":"5","coin":51})", FollowUp::ReloadPlayerState, 51, 20, 3, 5},
        {R"({"category":"5","coin":51,"items":[2]})", FollowUp::ReloadPlayerState, 51, 20, 3, 5},
        // A reply that does not say what it granted: the gold it took shows, the rest is read again.
        {R"({"coin":81})", FollowUp::ReloadPlayerState, 81, 20, 3, 5},
        {R"({"category":4,"coin":81})", FollowUp::ReloadPlayerState, 81, 20, 3, 5},
        {R"({"category":"42"})", FollowUp::ReloadPlayerState, 100, 20, 3, 5},
        // A bundle's extra wands.
        {R"({"category":"4","coin":410,"extra_category":"1","extra_amount":1})", FollowUp::None, 410, 20, 4,
         5},
        {R"({"category":"1","amount":1,"extra_category":"1","extra_amount":"5"})", FollowUp::None, 100, 20, 5,
         5},
        {R"({"category":"4","extra_category":"2","extra_amount":1})", FollowUp::None, 100, 20, 3, 5},
        {R"({"category":"4","extra_category":1,"extra_amount":1})", FollowUp::None, 100, 20, 3, 5},
        // Numbers beyond what a player can hold are brought into range: no grant takes wands away,
        // no balance goes below none.
        {R"({"category":"1","amount":-2147483648})", FollowUp::None, 100, 20, 3, 5},
        {R"({"category":"4","extra_category":"1","extra_amount":-5})", FollowUp::None, 100, 20, 3, 5},
        {R"({"category":"6","coin":-3000000000,"piece":-1e300})", FollowUp::None, 0, 0, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        freshPlayer();
        rapidjson::Document reply;
        reply.Parse(c.reply);
        // The reply's gold is taken even where the category is unknown or absent, so a row can
        // expect both a new balance and a reload.
        EXPECT_EQ(PurchaseGrant::apply(reply, user), c.followUp);
        EXPECT_EQ(user->coin, c.coin);
        EXPECT_EQ(user->piece, c.piece);
        EXPECT_EQ(user->brush, c.brush);
        EXPECT_EQ(user->brushMax, c.brushMax);
    }
}

TEST_F(PurchaseGrantTest, WandMaxPlusOneEndsWithFullWandsAndNoRefillRunning) {
    rapidjson::Document reply;
    reply.Parse(R"({"packet_status":0,"category":"2","brushmax":6})");
    PurchaseGrant::apply(reply, user);
    EXPECT_EQ(user->brushMax, 6);
    EXPECT_EQ(user->brush, 6);
    // With 6 of 6 wands there is nothing left to refill, and -1 marks that no refill is running.
    EXPECT_EQ(user->brushTime, -1);
    // The count must also reach the stored settings. The fallback of 0 makes a missing entry fail
    // here.
    EXPECT_EQ(loom::Settings::getInstance()->getInt("user_brush", 0), 6);
}

TEST_F(PurchaseGrantTest, BalancesAreTakenOnlyWhenTheReplyHasThem) {
    struct Case {
        const char* reply;
        bool taken;
        int coin, piece;
    };
    // A member that is present counts as taken even when it is null, and null reads as 0. A
    // missing member leaves the old balance, so {"coin":40} keeps the 20 pieces. One of the two is
    // enough for a true result.
    const Case cases[] = {
        {R"({"coin":40,"piece":3})", true, 40, 3},
        {R"({"coin":40})", true, 40, 20},
        {R"({"piece":"7"})", true, 100, 7},
        {R"({"coin":null})", true, 0, 20},
        {R"({})", false, 100, 20},
        {R"({"gold":40})", false, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        freshPlayer();
        rapidjson::Document reply;
        reply.Parse(c.reply);
        EXPECT_EQ(PurchaseGrant::takeBalances(reply, user), c.taken);
        EXPECT_EQ(user->coin, c.coin);
        EXPECT_EQ(user->piece, c.piece);
    }
}

}  // namespace
