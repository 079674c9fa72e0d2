/*
 * Runs the game tutorial as an overlay on a live scene and follows taps through it. Each overlay
 * takes its first page at once and keeps the remaining ids in a list; a tap that the page accepts
 * brings the next page or, after the last one, closes the overlay. Closing announces
 * "tutorial_close" once and clears the global tutorial flag, while an overlay removed from outside
 * clears the flag without the announcement. The tests hold the overlay in a RefPtr where they need
 * to read it after it has left the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialScriptTestSupport.h"
#include "TutorialTestSupport.h"
#include "map/EpisodeMainHooks.h"
#include "stage/GameTutorial.h"
#include "stage/GameTutorialId.h"
#include "stage/StageCardHooks.h"
#include "stage/TutorialType.h"

namespace {

using tutorialtest::GameBelow;

// The game tutorial as the map, the stage card and the jigsaw book make it: through their hooks,
// with the game's own screens installed, on a 1100 x 640 screen without insets.
class GameTutorialTest : public scripttest::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        installScreens();
    }

    // The cast gives null when the hook makes nothing as well as when it makes another type, so
    // the callers check the result before using it.
    static GameTutorial* fromMap(const std::vector<int>& ids) {
        return dynamic_cast<GameTutorial*>(EpisodeMainHooks::gameTutorial(ids));
    }
    static GameTutorial* fromCard(const std::vector<int>& ids) {
        return dynamic_cast<GameTutorial*>(StageCardHooks::createGameTutorial(ids));
    }
    GameTutorial* tutorial() const { return dynamic_cast<GameTutorial*>(shown()); }

    // Reads the arrow positions from the children of the tagged node, cut to whole points. The
    // lookup isn't checked, so call it only for a page that has its arrow node.
    static std::vector<std::string> arrows(const BaseTutorial* tutorial) {
        std::vector<std::string> out;
        for (const loom::Node* arrow : tutorial->getChildByTag(BaseTutorial::kArrowTag)->getChildren())
            out.push_back(std::to_string(static_cast<int>(arrow->getPosition().x)) + "," +
                          std::to_string(static_cast<int>(arrow->getPosition().y)));
        return out;
    }
};

TEST_F(GameTutorialTest, TheFirstPotPageHandsTheTapToThePotAndCloses) {
    GameBelow below(scene.get());
    GameManager::getInstance()->showTutorial(fromMap({GAME_TUTORIAL_FIRST_POT}));
    // Holds the overlay past its closing, so that isClosed() can still be read below.
    loom::RefPtr<GameTutorial> overlay(tutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->pageType, TUTORIAL_GAME);
    EXPECT_EQ(holes(overlay.get()), std::vector<std::string>{"320,230,110,120"});
    EXPECT_EQ(arrows(overlay.get()), std::vector<std::string>{"375,240"});
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    // Beside the pot: swallowed, the page stays.
    input()->tap(loom::Vec2(700, 500));
    EXPECT_TRUE(below.began.empty());
    EXPECT_EQ(shown(), overlay.get());

    // On the pot: the map gets it, and the tutorial is over.
    input()->tap(loom::Vec2(375, 170));
    // The point is the middle of the hole: 320 + 55 = 375 across, and 230 - 60 = 170 up, because
    // the hole hangs down from its y. The one touch counted here also shows that the earlier tap
    // never reached the map.
    EXPECT_EQ(below.began.size(), 1u);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(overlay->isClosed());
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
}

TEST_F(GameTutorialTest, EachPageMovesOnAsItsTableSays) {
    const struct {
        const char* name;
        int id;
        loom::Vec2 inHole;
        // True for the pages whose script shows the tap icon: there a tap anywhere moves on. The
        // others wait for a tap inside a hole.
        bool outsideMovesOn;
    } cases[] = {
        {"first pot", GAME_TUTORIAL_FIRST_POT, {375, 170}, false},
        {"the card's Play", GAME_TUTORIAL_PLAY, {450, 100}, false},
        {"second pot", GAME_TUTORIAL_SECOND_POT, {375, 280}, true},
        {"book button", GAME_TUTORIAL_BOOK_BUTTON, {1040, 50}, false},
        {"book page after the gift", GAME_TUTORIAL_BOOK_GIFT, {700, 400}, true},
        {"book page before stage 10", GAME_TUTORIAL_BOOK_EARLY, {700, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one closing event, so the events of the case before are
        // dropped.
        log.clear();
        GameManager::getInstance()->showTutorial(fromCard({c.id}));
        loom::RefPtr<GameTutorial> overlay(tutorial());
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->page, c.id);

        input()->tap(loom::Vec2(20, 620));
        EXPECT_EQ(overlay->isClosed(), c.outsideMovesOn) << "a tap far from the holes";
        // Pages that already closed on the outside tap get no second one, which would go to
        // whatever lies beneath.
        if (!c.outsideMovesOn) input()->tap(c.inHole);
        EXPECT_TRUE(overlay->isClosed());
        EXPECT_EQ(shown(), nullptr);
        EXPECT_EQ(log.count("tutorial_close"), 1);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
    }
}

TEST_F(GameTutorialTest, PagesFollowOneAnotherAndOnlyTheLastCloses) {
    GameManager::getInstance()->showTutorial(fromMap({GAME_TUTORIAL_SECOND_POT, GAME_TUTORIAL_BOOK_BUTTON}));
    loom::RefPtr<GameTutorial> overlay(tutorial());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->page, GAME_TUTORIAL_SECOND_POT);
    // The page on show has been taken out of the list, which holds only what is still to come.
    EXPECT_EQ(overlay->pages, std::vector<int>{GAME_TUTORIAL_BOOK_BUTTON});

    // The second pot page moves on from a tap outside its hole. The same overlay then shows the
    // next page, so no closing event is sent and the tutorial flag stays set in between.
    tapAside();
    EXPECT_EQ(shown(), overlay.get());
    EXPECT_EQ(overlay->page, GAME_TUTORIAL_BOOK_BUTTON);
    EXPECT_EQ(holes(overlay.get()), std::vector<std::string>{"990,95,100,90"});
    EXPECT_EQ(log.count("tutorial_close"), 0);
    EXPECT_TRUE(GameConfig::m_IsTutorial);

    input()->tap(loom::Vec2(1040, 50));
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(log.count("tutorial_close"), 1);

    // A closed overlay says nothing more, whatever reaches it.
    overlay->onCallbackHandler();
    send("update_resize");
    EXPECT_EQ(log.count("tutorial_close"), 1);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
}

TEST_F(GameTutorialTest, IdsWithoutAPageAreLeftOut) {
    const struct {
        const char* name;
        std::vector<int> ids;
        bool made;
        int first;
    } cases[] = {
        {"none", {}, false, 0},
        {"all unknown", {0, 7, -1}, false, 0},
        {"unknown before a page", {9, GAME_TUTORIAL_BOOK_GIFT}, true, GAME_TUTORIAL_BOOK_GIFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameTutorial* made = fromMap(c.ids);
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(made->page, c.first);
        }
        // A tutorial that never shows leaves nothing waiting for it once it is gone.
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
    }
}

TEST_F(GameTutorialTest, TakenAwayBeforeItsLastPageItSaysNothing) {
    // The reference outlives the removal below, so the overlay isn't destroyed while the test
    // still holds it.
    loom::RefPtr<GameTutorial> overlay(GameTutorial::open({GAME_TUTORIAL_FIRST_POT}));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(shown(), overlay.get()) << "open puts it on the running scene";

    // The scene changes under it.
    GameManager::getInstance()->removeTutorial();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
    // Listeners take this event as the end of the tutorial, so removal from outside must not send
    // it.
    EXPECT_EQ(log.count("tutorial_close"), 0);
}

TEST_F(GameTutorialTest, AScreenChangeRebuildsThePage) {
    GameManager::getInstance()->showTutorial(fromMap({GAME_TUTORIAL_FIRST_POT}));
    GameTutorial* overlay = tutorial();
    ASSERT_NE(overlay, nullptr);
    resize(640, 1100);
    // The portrait places of the same page: the hole is centred, 265 + 55 = 320, and the arrow
    // moves with it, so neither keeps its landscape position.
    EXPECT_EQ(holes(overlay), std::vector<std::string>{"265,327,110,120"});
    EXPECT_EQ(arrows(overlay), std::vector<std::string>{"320,337"});
    EXPECT_EQ(log.count("tutorial_close"), 0);
}

}  // namespace
