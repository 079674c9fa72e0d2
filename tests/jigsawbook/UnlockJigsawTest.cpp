/*
 * Drives the popup that spends puzzle pieces to unlock one size of a jigsaw, from the button press
 * through the queued request to the server's answer. A test sets the pieces held, opens the popup,
 * presses its button and then either inspects the request queue or feeds in an answer by hand.
 * What follows is read from the shared player state, the results the popup handed back and the
 * number of "update_userinfo" events. Opening, closing and removal take frames, so tests step the
 * frames before they look at the scene again.
 */
#include <gtest/gtest.h>

#include "JigsawBookTestSupport.h"
#include "app/GameScreens.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsawbook/JigsawRules.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "map/EpisodeMainHooks.h"
#include "shop/UserBuyPopup.h"
#include "stage/ItemBuyHooks.h"
#include "stage/StageMainHooks.h"

namespace {

// Adds to the jigsaw book fixture a listener that counts "update_userinfo" events, and short ways
// to open the popup and read its caption or the player's record.
class UnlockJigsawTest : public jigsawtest::JigsawBookTest {
protected:
    void SetUp() override {
        JigsawBookTest::SetUp();
        UserInfo::getInstance()->bestStage = 100;
        // The callback writes to a member through this, so the listener must not outlive the
        // fixture object; TearDown removes it.
        updates = loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "update_userinfo", [this](loom::CustomEvent*) { ++userInfoUpdates; });
    }
    void TearDown() override {
        // Removed before the base class tears down, so that no event sent during that teardown is
        // counted. The check covers a SetUp that ended before the listener was made.
        if (updates) loom::Director::getInstance()->getEventDispatcher()->removeListener(updates.get());
        updates = nullptr;
        JigsawBookTest::TearDown();
    }

    UnlockJigsaw* openUnlock(int stage, int step) { return show(UnlockJigsaw::create(stage, step)); }
    static std::string buttonCaption(UnlockJigsaw* popup) {
        return cardtest::caption(popup->getUnlockButton());
    }
    // Gives null when the player has no record of the stage, so callers test the pointer before
    // reading a flag.
    static std::shared_ptr<PuzzleStage> record(int stage) {
        return UserInfo::getInstance()->getPuzzleStage(stage);
    }

    int userInfoUpdates = 0;
    loom::RefPtr<loom::CustomListener> updates;
};

TEST_F(UnlockJigsawTest, ShowsTheSizesCostAndThePiecesHeld) {
    // Step 7 is no real size and falls back to the cost of size 1. The count held is shown with a
    // thousands separator, 1234 as "1,234", while too few pieces (63 for a cost of 64) leave the
    // caption as it is.
    const struct {
        int step;
        int pieces;
        const char* caption;
        const char* owned;
    } cases[] = {
        {1, 0, "Unlock 25", "0"},
        {2, 63, "Unlock 64", "63"},
        {3, 1234, "Unlock 100", "1,234"},
        {7, 25, "Unlock 25", "25"},
    };
    for (const auto& c : cases) {
        UserInfo::getInstance()->piece = c.pieces;
        UnlockJigsaw* popup = openUnlock(30, c.step);
        EXPECT_EQ(popup->getCost(), JigsawRules::pieceCount(c.step)) << c.step;
        EXPECT_EQ(buttonCaption(popup), c.caption) << c.step;
        EXPECT_EQ(popup->getOwnedText()->getText(), c.owned) << c.step;
        manager->removeAllPopup();
        frames(2);
    }
}

TEST_F(UnlockJigsawTest, TooFewPiecesOpenThePieceShopAndTheNewCountShowsAfterIt) {
    // One piece short of the 64 that size 2 costs, so the press asks for the piece shop and queues
    // no unlock.
    UserInfo::getInstance()->piece = 63;
    UnlockJigsaw* popup = openUnlock(30, 2);
    press(popup->getUnlockButton());
    EXPECT_EQ(shopsAsked, std::vector<POPUP_TYPE>{POPUP_BUY_PUZZLE});
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 0);
    ASSERT_TRUE(lastShop);
    // The player buys pieces in the shop and leaves it.
    UserInfo::getInstance()->piece = 163;
    frames(kOpenFrames);
    lastShop->onClose();
    frames(kCloseFrames);
    EXPECT_EQ(popup->getOwnedText()->getText(), "163");
    press(popup->getUnlockButton());
    // The same popup now sends the request, which shows that the count is read at the press and
    // not kept from opening. Stage 30 belongs to episode 3, and the numbers travel as strings.
    const std::vector<NetworkRequest*> unlocks = queued("puzzle/postPuzzleUnlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]->paramsText(),
              R"({"cmd":"puzzle/postPuzzleUnlock","stage":"30","step":"2","episode":"3"})");
    EXPECT_EQ(shopsAsked.size(), 1u);
}

// With no shop hook set, a press without enough pieces must neither send a request nor close the
// popup.
TEST_F(UnlockJigsawTest, WithoutAShopTheUnlockWaitsAndSendsNothing) {
    JigsawBookHooks::buyPopup = nullptr;
    UserInfo::getInstance()->piece = 10;
    UnlockJigsaw* popup = openUnlock(10, 1);
    press(popup->getUnlockButton());
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 0);
    EXPECT_TRUE(onScene(popup));
}

TEST_F(UnlockJigsawTest, TheAnswerDecidesTheCountTheRecordAndWhetherThePopupCloses) {
    // A record in an accepted reply is what grants the unlock and closes the popup. The piece
    // count is taken over if it is zero or more; when it is missing or negative the held 150 stays
    // and a getUserInfo reload is queued instead. A reply without a usable record, or a refused
    // one, changes nothing and leaves the popup open, while a failed request closes it without an
    // unlock.
    const struct {
        const char* name;
        bool ok;
        const char* reply;
        bool closes;
        bool unlocked;
        int piece;
        int updates;
        int reloads;
    } cases[] = {
        {"record and count", true, R"({"packet_status":0,"stage":{"stage":40,"unlock3":1},"piece":10})", true,
         true, 10, 1, 0},
        {"record without a count", true, R"({"packet_status":0,"stage":{"stage":40,"unlock3":1}})", true,
         true, 150, 0, 1},
        {"record with the count -1", true,
         R"({"packet_status":0,"stage":{"stage":40,"unlock3":1},"piece":-1})", true, true, 150, 0, 1},
        {"record with a count below zero", true,
         R"({"packet_status":0,"stage":{"stage":40,"unlock3":1},"piece":-40})", true, true, 150, 0, 1},
        {"no record", true, R"({"packet_status":0,"piece":10})", false, false, 150, 0, 0},
        {"record that is no object", true, R"({"packet_status":0,"stage":"40","piece":10})", false, false,
         150, 0, 0},
        {"offline or failed", false, "", true, false, 150, 0, 0},
        {"refused", true, R"({"packet_status":3,"stage":{"stage":40,"unlock3":1},"piece":10})", false, false,
         150, 0, 0},
    };
    for (const auto& c : cases) {
        // Player state, event count, results and queue are shared by all rows, so each row starts
        // from cleared ones.
        UserInfo::getInstance()->puzzles.clear();
        UserInfo::getInstance()->piece = 150;
        userInfoUpdates = 0;
        results.clear();
        network()->queue.clear();
        UnlockJigsaw* popup = openUnlock(40, 3);
        // Keeps the popup alive after it closes, because the checks below still call it.
        loom::RefPtr<UnlockJigsaw> held(popup);
        press(popup->getUnlockButton());
        ASSERT_TRUE(popup->isUnlockPending()) << c.name;
        ASSERT_TRUE(answer("puzzle/postPuzzleUnlock", c.ok, c.reply)) << c.name;
        frames(kCloseFrames);
        EXPECT_EQ(onScene(popup), !c.closes) << c.name;
        // A popup that closes hands back exactly one result; one that stays open hands back none.
        EXPECT_EQ(results.size(), c.closes ? 1u : 0u) << c.name;
        EXPECT_EQ(record(40) != nullptr && record(40)->unlock3, c.unlocked) << c.name;
        EXPECT_EQ(UserInfo::getInstance()->piece, c.piece) << c.name;
        EXPECT_EQ(userInfoUpdates, c.updates) << c.name;
        EXPECT_EQ(queuedCount("getUserInfo"), c.reloads) << c.name;
        EXPECT_EQ(progressOverlay(), nullptr) << c.name;
        EXPECT_FALSE(popup->isUnlockPending()) << c.name;
        manager->removeAllPopup();
        frames(2);
    }
}

TEST_F(UnlockJigsawTest, UnlockCanBePressedAgainAfterAnAnswerWithoutARecord) {
    UserInfo::getInstance()->piece = 100;
    UnlockJigsaw* popup = openUnlock(20, 1);
    press(popup->getUnlockButton());
    ASSERT_TRUE(answer("puzzle/postPuzzleUnlock", true, R"({"packet_status":0})"));
    press(popup->getUnlockButton());
    // The one request counted is the second press: the answered one is no longer queued, and the
    // pending mark was lifted although the answer held no record.
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 1);
}

TEST_F(UnlockJigsawTest, ADoubleTapSendsOneUnlock) {
    // Exactly the cost of size 2, so the limit itself is enough and no shop is asked for.
    UserInfo::getInstance()->piece = 64;
    UnlockJigsaw* popup = openUnlock(30, 2);
    press(popup->getUnlockButton());
    // The progress overlay takes taps; the handler itself must hold too.
    popup->onBuyHandler();
    popup->onUnlockRequest();
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 1);
    EXPECT_TRUE(shopsAsked.empty());
}

TEST_F(UnlockJigsawTest, PiecesThePlayerDoesNotHoldAreNeverSpent) {
    UserInfo::getInstance()->piece = 24;
    UnlockJigsaw* popup = openUnlock(30, 1);
    // Called directly, past the button and its shop branch, to show that the request step makes
    // its own check: 24 is one below the cost of 25.
    popup->onUnlockRequest();
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 0);
    EXPECT_FALSE(popup->isUnlockPending());
}

TEST_F(UnlockJigsawTest, AnAnswerAfterThePopupHasGoneStillGrantsTheUnlockAndTouchesNoScreen) {
    UserInfo::getInstance()->piece = 100;
    UnlockJigsaw* popup = openUnlock(30, 1);
    press(popup->getUnlockButton());
    // The scene changes under the popup while the unlock is on its way.
    manager->removeAllPopup();
    frames(2);
    ASSERT_TRUE(answer("puzzle/postPuzzleUnlock", true,
                       R"({"packet_status":0,"stage":{"stage":30,"unlock1":1},"piece":75})"));
    frames(kCloseFrames);
    ASSERT_NE(record(30), nullptr);
    EXPECT_TRUE(record(30)->unlock1);
    EXPECT_EQ(UserInfo::getInstance()->piece, 75);
    // Removal by the manager is not a close by the player, so no result is handed back, yet the
    // late answer still writes the record and the count, 100 - 25 = 75.
    EXPECT_TRUE(results.empty());
}

TEST_F(UnlockJigsawTest, AnAnswerAfterThePlayerClosedThePopupClosesNothingTwice) {
    UserInfo::getInstance()->piece = 100;
    UnlockJigsaw* popup = openUnlock(30, 1);
    press(popup->getUnlockButton());
    popup->onClose();
    frames(kCloseFrames);
    // A failed answer closes an open popup, so a second result here would mean that it closed one
    // already gone.
    ASSERT_TRUE(answer("puzzle/postPuzzleUnlock", false));
    frames(kCloseFrames);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace

namespace {

TEST_F(UnlockJigsawTest, TheGamesPieceShopOpensWhenPiecesRunShort) {
    GameScreens::install();
    UserInfo::getInstance()->piece = 3;
    UnlockJigsaw* popup = openUnlock(10, 1);
    press(popup->getUnlockButton());
    std::vector<UserBuyPopup*> shops;
    // The shop is looked up among the scene's children by type, since this test goes through the
    // installed screens and not through the fixture's recorded shop requests.
    for (loom::Node* child : manager->getCurrentScene()->getChildren())
        if (auto* shop = dynamic_cast<UserBuyPopup*>(child)) shops.push_back(shop);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getPopupType(), POPUP_BUY_PUZZLE);
    EXPECT_EQ(queuedCount("puzzle/postPuzzleUnlock"), 0);
    // Hooks are static and outlast the test, so they are cleared to keep the installed screens out
    // of later tests.
    EpisodeMainHooks::clear();
    StageMainHooks::clear();
    ItemBuyHooks::clear();
    JigsawHooks::clear();
}

}  // namespace
