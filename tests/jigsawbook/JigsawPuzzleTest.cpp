/*
 * Exercises the jigsaw book as the player sees it: which cards a page holds, what each size row
 * offers, how the arrows, the tutorial and the gift behave, and how the layout follows the screen.
 * Tests first put the player's progress and puzzle records into the shared UserInfo, then open the
 * book, because a page is built from that state. They read the result back from the node tree by
 * card name and row tag. Server requests stay in the held queue until a test answers them, which
 * lets a test act while a request is still under way.
 */
#include <gtest/gtest.h>

#include "JigsawBookTestSupport.h"
#include "app/GameScreens.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsawbook/JigsawPuzzle.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "map/EpisodeMainHooks.h"
#include "reward/ItemUnlock.h"
#include "stage/ItemBuyHooks.h"
#include "stage/StageMainHooks.h"

namespace {

using cardtest::findAll;
using cardtest::picturesOf;
using cardtest::textsOf;

// Adds lookups into the book's page to the shared jigsaw fixture. They search the live tree at
// each call, so call them again after a page turn, a refresh or a resize instead of keeping an old
// pointer.
class JigsawPuzzleTest : public jigsawtest::JigsawBookTest {
protected:
    // Defaults that keep other features out of the way: at stage 700 the book's last jigsaw is
    // reached, and with the gift claimed no tutorial opens over the page. Tests about locks or
    // tutorials override these before opening the book.
    void SetUp() override {
        JigsawBookTest::SetUp();
        UserInfo::getInstance()->bestStage = 700;
        claimPieceGift(true);
    }

    // As the map shows it: not on top, so the popups it opens come above it.
    JigsawPuzzle* openBook(int episode) {
        JigsawPuzzle* book = JigsawPuzzle::create(episode);
        book->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(book, false);
        frames(kOpenFrames);
        return book;
    }

    // Null when the current page has no card for that stage.
    static loom::Node* card(JigsawPuzzle* book, int stage) {
        return book->getPageNode()->getChildByName("jigsaw_" + std::to_string(stage));
    }
    // Unnamed children are decoration and are skipped. Names come in child order, so comparing the
    // list also checks the order of the cards.
    static std::vector<std::string> cardNames(JigsawPuzzle* book) {
        std::vector<std::string> names;
        for (loom::Node* child : book->getPageNode()->getChildren())
            if (!child->getName().empty()) names.push_back(child->getName());
        return names;
    }
    // A row is tagged with its step, 1 to 3, inside the card. Null when the card, the row or the
    // button is missing, so callers assert before using it.
    static SpriteButton* sizeButton(JigsawPuzzle* book, int stage, int step) {
        loom::Node* row = card(book, stage) ? card(book, stage)->getChildByTag(step) : nullptr;
        std::vector<SpriteButton*> buttons = findAll<SpriteButton>(row);
        return buttons.empty() ? nullptr : buttons.front();
    }
    // The pattern appears on landscape pages with a single jigsaw; portrait pages and pages with
    // two go without it.
    static bool hasPattern(JigsawPuzzle* book) {
        for (const std::string& picture : picturesOf(book->getPageNode()))
            if (picture == "images/popup/puzzle/cbg_pattern.png") return true;
        return false;
    }
    // A reached jigsaw's picture sits in a clipping node, and a locked card has none, so finding
    // one is enough to tell them apart.
    static bool showsPicture(loom::Node* jigsawCard) {
        return !findAll<loom::ClippingNode>(jigsawCard).empty();
    }
    // Gives null for two open popups as well as for none, so a non-null result also proves there
    // is just one. Popups that are already closing are passed over.
    UnlockJigsaw* openUnlockPopup() const {
        std::vector<UnlockJigsaw*> found;
        for (loom::Node* child : manager->getCurrentScene()->getChildren())
            if (auto* unlock = dynamic_cast<UnlockJigsaw*>(child); unlock && !unlock->isClosing())
                found.push_back(unlock);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // Undoes GameScreens::install() for the hooks that the fixture does not reset itself. The
    // hooks are static and would otherwise stay in force for later tests. JigsawBookHooks is
    // cleared in TearDown.
    static void clearGameScreens() {
        EpisodeMainHooks::clear();
        StageMainHooks::clear();
        ItemBuyHooks::clear();
        JigsawHooks::clear();
    }
    // Unlike openUnlockPopup(), this includes popups that are still closing, so a count of 0 means
    // they have really left the scene.
    int unlockPopupsOnScene() const {
        int count = 0;
        for (loom::Node* child : manager->getCurrentScene()->getChildren())
            count += dynamic_cast<UnlockJigsaw*>(child) != nullptr;
        return count;
    }
};

// The first page holds jigsaw 10 alone. The two-card rows fit 20 * (episode - 2) plus 10 and plus
// 20: episode 3 gives 30 and 40, episode 36 gives 690 and 700. A lone card takes the right-hand
// place in landscape, but the upper place in portrait.
TEST_F(JigsawPuzzleTest, EachPageShowsItsEpisodesJigsawsAndArrows) {
    const struct {
        const char* name;
        int episode;
        bool landscape;
        std::vector<std::string> cards;
        std::vector<loom::Vec2> places;
        bool pattern;
        bool left;
        bool right;
        const char* title;
    } cases[] = {
        {"first page, landscape", 1, true, {"jigsaw_10"}, {{155, 68}}, true, false, true, "# 1 First Steps"},
        {"first page, portrait",
         1,
         false,
         {"jigsaw_10"},
         {{-134, 59}},
         false,
         false,
         true,
         "# 1 First Steps"},
        {"third page, landscape",
         3,
         true,
         {"jigsaw_30", "jigsaw_40"},
         {{-144, 68}, {155, 68}},
         false,
         true,
         true,
         "# 3 Sunny Hills"},
        {"last page, portrait",
         36,
         false,
         {"jigsaw_690", "jigsaw_700"},
         {{-134, 59}, {-134, -144}},
         false,
         true,
         false,
         "# 36 Grand Finale"},
        {"an episode out of range opens the first page",
         99,
         true,
         {"jigsaw_10"},
         {{155, 68}},
         true,
         false,
         true,
         "# 1 First Steps"},
    };
    for (const auto& c : cases) {
        // The orientation is set before the book is created, so this checks the first layout.
        // Switching while the book is open has its own test.
        if (c.landscape)
            landscape();
        else
            portrait();
        JigsawPuzzle* book = openBook(c.episode);
        ASSERT_NE(book, nullptr) << c.name;
        EXPECT_EQ(cardNames(book), c.cards) << c.name;
        // Bounded by both lists, so a row with fewer places than cards does not read past the end.
        for (std::size_t i = 0; i < c.cards.size() && i < c.places.size(); ++i) {
            loom::Node* shown = book->getPageNode()->getChildByName(c.cards[i]);
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_EQ(shown->getPosition().x, c.places[i].x) << c.name << " " << c.cards[i];
            EXPECT_EQ(shown->getPosition().y, c.places[i].y) << c.name << " " << c.cards[i];
        }
        EXPECT_EQ(hasPattern(book), c.pattern) << c.name;
        EXPECT_EQ(book->getLeftButton()->isEnabled(), c.left) << c.name;
        EXPECT_EQ(book->getRightButton()->isEnabled(), c.right) << c.name;
        EXPECT_EQ(book->getEpisodeTitle()->getText(), c.title) << c.name;
        // The next row needs an empty scene; the two frames let the removal finish before another
        // book opens.
        manager->removeAllPopup();
        frames(2);
    }
}

// bestStage 35 lies between the two jigsaws of the page, so 30 is cleared and 40 is not. The
// record for 30 has sizes 1 and 3 unlocked, and its single non-zero time, 44, marks size 3 as
// completed. The counts 25, 64 and 100 are the pieces of the 5x5, 8x8 and 10x10 sizes.
TEST_F(JigsawPuzzleTest, SizeRowsShowPlayOnlyForUnlockedSizes) {
    UserInfo::getInstance()->bestStage = 35;
    setPuzzle(30, {true, false, true}, {0, 0, 44});
    JigsawPuzzle* book = openBook(3);
    const struct {
        const char* name;
        int stage;
        int step;
        const char* caption;
        bool enabled;
        std::vector<std::string> icons;
        const char* count;
    } cases[] = {
        {"unlocked, not completed", 30, 1, "Play", true, {"images/popup/puzzle/icon_puzzle.png"}, "25"},
        {"locked, stage cleared",
         30,
         2,
         "Unlock",
         true,
         {"images/popup/puzzle/icon_puzzle.png", "images/popup/puzzle/icon_lock.png"},
         "64"},
        {"unlocked and completed",
         30,
         3,
         "Play",
         true,
         {"images/popup/puzzle/icon_puzzle.png", "images/popup/puzzle/icon_clear.png"},
         "100"},
        {"no record, stage not cleared",
         40,
         1,
         "Unlock",
         false,
         {"images/popup/puzzle/icon_puzzle.png", "images/popup/puzzle/icon_lock.png"},
         "25"},
        {"no record, stage not cleared, largest",
         40,
         3,
         "Unlock",
         false,
         {"images/popup/puzzle/icon_puzzle.png", "images/popup/puzzle/icon_lock.png"},
         "100"},
    };
    for (const auto& c : cases) {
        SpriteButton* button = sizeButton(book, c.stage, c.step);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(cardtest::caption(button), c.caption) << c.name;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        loom::Node* row = card(book, c.stage)->getChildByTag(c.step);
        EXPECT_EQ(picturesOf(row), c.icons) << c.name;
        EXPECT_EQ(textsOf(row), std::vector<std::string>{c.count}) << c.name;
        // The button carries its target as text, "30,2" for stage 30 and step 2. The play and
        // unlock handlers receive this object, so its format is shared with them.
        auto* target = dynamic_cast<loom::RefValue<std::string>*>(button->getUserObject());
        ASSERT_NE(target, nullptr) << c.name;
        EXPECT_EQ(target->value(), std::to_string(c.stage) + "," + std::to_string(c.step)) << c.name;
    }
}

TEST_F(JigsawPuzzleTest, AJigsawNotReachedYetShowsItsLockAndStageInsteadOfThePicture) {
    // Equal to the first card's stage on purpose: a jigsaw counts as reached from its own stage
    // on, not from the one after it.
    UserInfo::getInstance()->bestStage = 30;
    JigsawPuzzle* book = openBook(3);
    loom::Node* reached = card(book, 30);
    loom::Node* ahead = card(book, 40);
    EXPECT_TRUE(showsPicture(reached));
    EXPECT_FALSE(showsPicture(ahead));
    EXPECT_EQ(textsOf(ahead), std::vector<std::string>{"40"});
    const std::vector<std::string> aheadPictures = picturesOf(ahead);
    EXPECT_NE(
        std::find(aheadPictures.begin(), aheadPictures.end(), "images/popup/puzzle/icon_lock_stage.png"),
        aheadPictures.end());
    EXPECT_TRUE(textsOf(reached).empty());
}

// A size counts once its play time is above zero. The total is three sizes per card, so 6 on a
// page of two and 3 on the first page. In the records, the last three numbers are the times: 12,
// 30, 0 gives two completed sizes.
TEST_F(JigsawPuzzleTest, ProgressCountsTheCompletedSizesOfThePage) {
    const struct {
        const char* name;
        int episode;
        std::vector<PuzzleStage> records;
        const char* progress;
    } cases[] = {
        {"nothing played", 3, {}, "0/6"},
        {"sizes 1 and 2 of the first", 3, {{30, true, true, false, 0, 0, 0, 12, 30, 0}}, "2/6"},
        {"a record of another page does not count", 3, {{50, true, true, true, 0, 0, 0, 1, 1, 1}}, "0/6"},
        {"one jigsaw page", 1, {{10, true, true, true, 0, 0, 0, 5, 6, 7}}, "3/3"},
    };
    for (const auto& c : cases) {
        // UserInfo is shared, so records of the previous row would add to this one's progress.
        UserInfo::getInstance()->puzzles.clear();
        for (const PuzzleStage& r : c.records)
            UserInfo::getInstance()->puzzles.push_back(std::make_shared<PuzzleStage>(r));
        JigsawPuzzle* book = openBook(c.episode);
        EXPECT_EQ(book->getProgressText()->getText(), c.progress) << c.name;
        manager->removeAllPopup();
        frames(2);
    }
}

TEST_F(JigsawPuzzleTest, ArrowsTurnPagesWithinTheBook) {
    landscape();
    JigsawPuzzle* book = openBook(1);
    // The left arrow is disabled on the first page, so the tap must have no effect.
    press(book->getLeftButton());
    EXPECT_EQ(book->getPage(), 1);
    press(book->getRightButton());
    EXPECT_EQ(book->getPage(), 2);
    EXPECT_TRUE(book->getLeftButton()->isEnabled());
    EXPECT_EQ(cardNames(book), std::vector<std::string>{"jigsaw_20"});
    // A prefix check: finding the text at position 0 means the title starts with the number of the
    // new page.
    EXPECT_EQ(book->getEpisodeTitle()->getText().rfind("# 2 ", 0), 0u);
    press(book->getRightButton());
    EXPECT_EQ(cardNames(book), (std::vector<std::string>{"jigsaw_30", "jigsaw_40"}));
    EXPECT_FALSE(hasPattern(book));
    press(book->getLeftButton());
    press(book->getLeftButton());
    EXPECT_EQ(book->getPage(), 1);
    EXPECT_FALSE(book->getLeftButton()->isEnabled());

    JigsawPuzzle* last = openBook(36);
    // Calls the handler directly, past the disabled button, so the page limit has to hold in the
    // handler too.
    last->onRightBtnHandler();
    EXPECT_EQ(last->getPage(), 36);
    EXPECT_FALSE(last->getRightButton()->isEnabled());
}

TEST_F(JigsawPuzzleTest, PlayStartsTheJigsawOnceAndLeavesTheBookOpen) {
    setPuzzle(40, {false, true, false}, {0, 0, 0});
    JigsawPuzzle* book = openBook(3);
    SpriteButton* play = sizeButton(book, 40, 2);
    press(play);
    // Repeats the play while the first start request is still held in the queue. A second request
    // would mean the jigsaw could be started twice.
    book->onPlayHandler(play->getUserObject());
    const std::vector<NetworkRequest*> starts = queued("puzzle/postPuzzleStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->getParam("stage"), "40");
    EXPECT_EQ(starts[0]->getParam("step"), "2");
    EXPECT_TRUE(onScene(book));
    EXPECT_FALSE(book->isClosing());
}

// Follows a size from the tap to the refreshed page. Paying 64 of the 200 pieces leaves the 136 in
// the reply.
TEST_F(JigsawPuzzleTest, UnlockOpensOneUnlockPopupAndTheClosedPopupRefreshesThePage) {
    UserInfo::getInstance()->piece = 200;
    JigsawPuzzle* book = openBook(1);
    SpriteButton* unlock = sizeButton(book, 10, 2);
    press(unlock);
    // A second tap that gets through before the popup covers the book.
    book->onUnlockHandler(unlock->getUserObject());
    EXPECT_EQ(unlockPopupsOnScene(), 1);
    UnlockJigsaw* popup = openUnlockPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getStage(), 10);
    EXPECT_EQ(popup->getStep(), 2);
    frames(kOpenFrames);
    // The popup has to finish opening first, which is why the frames run before this tap.
    press(popup->getUnlockButton());
    ASSERT_TRUE(answer("puzzle/postPuzzleUnlock", true,
                       R"({"packet_status":0,"stage":{"stage":10,"unlock2":1},"piece":136})"));
    frames(kCloseFrames);
    EXPECT_EQ(unlockPopupsOnScene(), 0);
    // The buttons are looked up again here, since the one held in unlock dates from before the
    // refresh. Size 1 must still read Unlock, as just size 2 was paid for.
    EXPECT_EQ(cardtest::caption(sizeButton(book, 10, 2)), "Play");
    EXPECT_EQ(cardtest::caption(sizeButton(book, 10, 1)), "Unlock");
    // Another size may be unlocked now.
    press(sizeButton(book, 10, 1));
    EXPECT_EQ(unlockPopupsOnScene(), 1);
}

// Below stage 10 page 6 is shown whether or not the gift is claimed. From stage 10 on, page 5 is
// shown while the gift is unclaimed and leads to it, and nothing is shown once it is claimed.
// Stages 9 and 10 pin the boundary from both sides.
TEST_F(JigsawPuzzleTest, NewPlayersSeeTheBookTutorialsAndThePieceGiftAfterThem) {
    const struct {
        const char* name;
        int bestStage;
        bool giftClaimed;
        std::vector<std::vector<int>> pages;
        bool giftOnClose;
    } cases[] = {
        {"first stages", 0, false, {{6}}, false},
        {"stage 9", 9, false, {{6}}, false},
        {"stage 10, gift unclaimed", 10, false, {{5}}, true},
        {"later, gift unclaimed", 200, false, {{5}}, true},
        {"stage 10, gift claimed", 10, true, {}, false},
        {"stage 9, gift claimed", 9, true, {{6}}, false},
    };
    for (const auto& c : cases) {
        tutorialPages.clear();
        giftsAsked.clear();
        UserInfo::getInstance()->bestStage = c.bestStage;
        claimPieceGift(c.giftClaimed);
        openBook(1);
        EXPECT_EQ(tutorialPages, c.pages) << c.name;
        // Stands in for the player closing the tutorial. It is sent for the row without a tutorial
        // as well, where it must not bring up a gift. The 10 expected here is the same item that
        // claimPieceGift() changes.
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tutorial_close");
        EXPECT_EQ(giftsAsked, c.giftOnClose ? std::vector<int>{10} : std::vector<int>{}) << c.name;
        manager->removeAllPopup();
        // The tutorial is taken down separately from the popups, so that it does not remain for
        // the next row.
        manager->removeTutorial();
        frames(2);
    }
}

// The claim is checked again when the tutorial closes, not just when the book opens; a result
// remembered from opening would offer the gift twice.
TEST_F(JigsawPuzzleTest, TheGiftIsNotOfferedOnceClaimedWhileTheTutorialRan) {
    UserInfo::getInstance()->bestStage = 10;
    claimPieceGift(false);
    openBook(1);
    claimPieceGift(true);
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tutorial_close");
    EXPECT_TRUE(giftsAsked.empty());
}

// The book opens in landscape and the rows go to portrait first, then back, so each one is a real
// change and the return trip is covered too.
TEST_F(JigsawPuzzleTest, TurningTheScreenMovesTheArtToTheOtherLayout) {
    landscape();
    JigsawPuzzle* book = openBook(3);
    loom::Node* content = book->getContent();
    const struct {
        const char* name;
        bool landscape;
        loom::Vec2 close;
        loom::Vec2 title;
        loom::Vec2 left;
        loom::Vec2 book;
        bool titlePicture;
        bool currentBar;
        loom::Vec2 secondCard;
    } cases[] = {
        {"portrait", false, {273, 301}, {0, 268}, {-288, 0}, {-272, -37}, false, true, {-134, -144}},
        {"landscape", true, {296, 167}, {0, 244}, {-306, -40}, {0, -70}, true, false, {155, 68}},
    };
    for (const auto& c : cases) {
        if (c.landscape)
            landscape();
        else
            portrait();
        // Changing the screen size does not move the art by itself; the open book lays itself out
        // again on this event.
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_resize");
        EXPECT_EQ(content->getChildByTag(JigsawPuzzle::kCloseTag)->getPosition(), c.close) << c.name;
        EXPECT_EQ(content->getChildByTag(JigsawPuzzle::kTitleTag)->getPosition(), c.title) << c.name;
        EXPECT_EQ(book->getLeftButton()->getPosition(), c.left) << c.name;
        EXPECT_EQ(book->getBookImage()->getPosition(), c.book) << c.name;
        EXPECT_EQ(content->getChildByTag(JigsawPuzzle::kTitlePictureTag)->isVisible(), c.titlePicture)
            << c.name;
        EXPECT_EQ(content->getChildByTag(JigsawPuzzle::kCurrentBarTag)->isVisible(), c.currentBar) << c.name;
        // Jigsaw 40 is the page's second card: below the first in portrait, to its right in
        // landscape.
        EXPECT_EQ(card(book, 40)->getPosition(), c.secondCard) << c.name;
    }
}

TEST_F(JigsawPuzzleTest, CloseButtonClosesTheBook) {
    JigsawPuzzle* book = openBook(2);
    // Closing removes the book from the scene, and this reference keeps the pointer valid for the
    // check afterwards.
    loom::RefPtr<JigsawPuzzle> held(book);
    press(book->getContent()->getChildByTag(JigsawPuzzle::kCloseTag));
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(book));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(JigsawPuzzleTest, TheMapsBookHookOpensTheBookAtItsEpisode) {
    // Starts from empty hooks, so a hook found afterwards can have come only from install().
    EpisodeMainHooks::clear();
    GameScreens::install();
    ASSERT_TRUE(EpisodeMainHooks::jigsawBook);
    // The popup is created but never shown, so no scene owns it and the reference here holds it.
    loom::RefPtr<BasePopup> popup(EpisodeMainHooks::jigsawBook(5));
    auto* book = dynamic_cast<JigsawPuzzle*>(popup.get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getPage(), 5);
    clearGameScreens();
}

TEST_F(JigsawPuzzleTest, ThePieceGiftIsTheGamesItemUnlockNotice) {
    // Has to run after SetUp, because it replaces the recording gift hook with the game's own.
    // That is why this test looks for a real ItemUnlock on the scene and does not read giftsAsked.
    GameScreens::install();
    UserInfo::getInstance()->bestStage = 10;
    claimPieceGift(false);
    openBook(1);
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tutorial_close");
    std::vector<ItemUnlock*> gifts;
    for (loom::Node* child : manager->getCurrentScene()->getChildren())
        if (auto* gift = dynamic_cast<ItemUnlock*>(child)) gifts.push_back(gift);
    // One gift and no more, although the close event reaches whatever is listening for it.
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]->item, ItemUnlock::ITEM_PUZZLE_PIECE);
    clearGameScreens();
}

}  // namespace
