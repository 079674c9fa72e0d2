/*
 * Walks a first stage card through its tutorial, in portrait and then in landscape. The card opens
 * as a popup, the tutorial page is looked up on the scene by its tag, and its two holes must cover
 * the four step tiles and the Play button. A tap beside the holes has to leave the page up, while
 * a tap on Play has to close it and start the stage with the same touch. The fixture counts loads
 * and closings through callbacks, so both can be checked after the page has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageCardTestSupport.h"
#include "app/GameScreens.h"
#include "map/EpisodeMainHooks.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/GameTutorial.h"
#include "stage/GameTutorialId.h"
#include "stage/StageMainHooks.h"
#include "stage/StageStart.h"

namespace {

using cardtest::StageCardTest;

// A new player's first stage card with the game's own tutorial behind it: the page over the step
// tiles and Play, on both screen shapes.
class PlayTutorialTest : public StageCardTest {
protected:
    void SetUp() override {
        StageCardTest::SetUp();
        GameScreens::install();
        // Set after the install call, so that Play ends in this recorder whatever loader is in the
        // hook by then.
        StageCardHooks::m_StageLoader = [this](int stage, int step, bool fresh) {
            loads.push_back({stage, step, fresh});
        };
        closes = 0;
        closeListener = loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "tutorial_close", [this](loom::CustomEvent*) { ++closes; });
        UserInfo* user = UserInfo::getInstance();
        user->bestStage = 0;
        user->setUserBrush(5);
    }
    void TearDown() override {
        // The listener's lambda holds this fixture and the dispatcher outlives the test, so it
        // goes first; removing the tutorial afterwards can no longer reach it.
        loom::Director::getInstance()->getEventDispatcher()->removeListener(closeListener);
        manager->removeTutorial();
        manager->removeAllPopup();
        BoardTutorialHooks::clear();
        EpisodeMainHooks::clear();
        StageMainHooks::clear();
        GameConfig::m_IsTutorial = false;
        StageCardTest::TearDown();
    }

    // As the map shows its card: among the popups, under the tutorial's drawing order. The screen
    // change is announced so that the card and the page are laid out for it.
    StageStart* openFromMap(StageStart* card) {
        card->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(card, false);
        frames(kOpenFrames);
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_resize", nullptr);
        frames(1);
        return card;
    }
    // Null when no child has the tag, which is how the test sees that the page has gone.
    GameTutorial* tutorial() const {
        return dynamic_cast<GameTutorial*>(
            manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag));
    }
    // A position is given in the parent's space, so the parent converts it; the node must still be
    // attached.
    static loom::Vec2 world(const loom::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The hole's origin is its top left corner and its height runs downwards: with origin y 500
    // and height 100, y must lie between 400 and 500. Points on the edge count as outside.
    static bool inside(const loom::Rect& hole, const loom::Vec2& at) {
        return at.x > hole.origin.x && at.x < hole.origin.x + hole.size.width && at.y < hole.origin.y &&
               at.y > hole.origin.y - hole.size.height;
    }
    static std::vector<loom::Vec2> tileCentres(StageStart* card) {
        std::vector<loom::Vec2> centres;
        for (loom::Node* child : card->getFrameLayer()->getChildren())
            if (cardtest::picturePath(child).find("cbg_step") != std::string::npos)
                centres.push_back(world(child));
        return centres;
    }

    loom::CustomListener* closeListener = nullptr;
    int closes = 0;
};

TEST_F(PlayTutorialTest, ThePageShowsTheTilesAndPlayAndPlayEndsIt) {
    const struct {
        const char* name;
        bool wide;
    } screens[] = {{"portrait", false}, {"landscape", true}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        if (screen.wide)
            landscape();
        else
            portrait();
        // Both screens share one fixture, so the records start afresh for the second pass.
        loads.clear();
        closes = 0;
        // The references keep card and page alive after they leave the scene; overlay is still
        // read once Play has closed it.
        loom::RefPtr<StageStart> card(openFromMap(StageStart::create(1)));
        loom::RefPtr<GameTutorial> overlay(tutorial());
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->page, GAME_TUTORIAL_PLAY);
        // Stops here on any other count, because holes[0] and holes[1] are read below.
        ASSERT_EQ(overlay->holes.size(), 2u);
        const std::vector<loom::Vec2> tiles = tileCentres(card.get());
        ASSERT_EQ(tiles.size(), 4u);
        for (const loom::Vec2& tile : tiles)
            EXPECT_TRUE(inside(overlay->holes[0], tile)) << tile.x << "," << tile.y;
        const loom::Vec2 play = world(card->getPlayButton());
        EXPECT_TRUE(inside(overlay->holes[1], play)) << play.x << "," << play.y;

        ASSERT_TRUE(answer("stage/getStageInfo", false));
        // Beside the holes: swallowed.
        input()->tap(loom::Vec2(5, 5));
        frames(2);
        EXPECT_EQ(tutorial(), overlay.get());

        input()->tap(play);
        frames(2);
        EXPECT_EQ(tutorial(), nullptr);
        EXPECT_TRUE(overlay->isClosed());
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(GameConfig::m_IsTutorial);
        ASSERT_EQ(loads.size(), 1u) << "Play got the touch too";
        EXPECT_EQ(loads[0].stage, 1);
        manager->removeAllPopup();
        frames(kCloseFrames);
    }
}

}  // namespace
