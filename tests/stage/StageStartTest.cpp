/*
 * Follows the start card of a stage from its making to its end. Entering the scene queues one
 * ranking request, and Play stays locked until that request is answered, be it by the server or by
 * a failure. After the answer a tap on Play asks for one stage load and leaves the card up, while
 * a player without wands or membership sees the card close by itself. The tests read the outcome
 * from loads and results, which are cleared where several cases share them.
 */
#include <gtest/gtest.h>

#include "StageCardTestSupport.h"
#include "foundation/ListScrollView.h"
#include "stage/StageStart.h"

namespace {

using cardtest::StageCardTest;

class StageStartTest : public StageCardTest {
protected:
    StageStart* openStart(int stage) { return show(StageStart::create(stage)); }

    static int previewCount(StageStart* card) {
        int count = 0;
        // The comparison counts as 1 for a child named "preview" and as 0 for another.
        for (loom::Node* child : card->getFrameLayer()->getChildren()) count += child->getName() == "preview";
        return count;
    }
    // The texts of the frame layer that are not the title: message, letters, answer.
    static std::vector<std::string> cardTexts(StageStart* card) {
        std::vector<std::string> texts;
        // Texts are gathered in child order, and the cases compare them in that order too.
        for (loom::Node* child : card->getFrameLayer()->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child); box && child->getTag() != StagePopup::kTitleTag)
                texts.push_back(box->getText());
        return texts;
    }
    static std::vector<std::string> tilePictures(StageStart* card) {
        std::vector<std::string> tiles;
        // The fragment matches both tile pictures, cbg_step.png before a clear and cbg_step_bg.png
        // after it.
        for (const std::string& picture : cardtest::picturesOf(card->getFrameLayer()))
            if (picture.find("cbg_step") != std::string::npos) tiles.push_back(picture);
        return tiles;
    }
};

TEST_F(StageStartTest, CardShowsWhatTheStageHoldsBeforeAndAfterItsClear) {
    struct CardCase {
        const char* name;
        int stage;
        int stars;
        std::vector<std::string> texts;
        const char* tile;
        int previews;
    };
    const std::string answer30 = GameConfig::getInstance()->getStageAnswer(30);
    ASSERT_FALSE(answer30.empty());
    // A clear swaps the letters and the question mark for the answer, changes the tile picture and
    // adds four previews. The jigsaw message goes as well: cleared stage 30 shows the same message
    // as plain stage 31.
    const CardCase cases[] = {
        {"jigsaw stage never cleared",
         30,
         0,
         {"Jigsaw pieces are hidden in this stage!", "A", "B", "C", "D", "?"},
         "images/popup/stage/cbg_step.png",
         0},
        {"jigsaw stage cleared",
         30,
         3,
         {"Find the hidden picture!", answer30},
         "images/popup/stage/cbg_step_bg.png",
         4},
        {"plain stage never cleared",
         31,
         0,
         {"Find the hidden picture!", "A", "B", "C", "D", "?"},
         "images/popup/stage/cbg_step.png",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without stars gets 0 as its last value too, so it stands for a stage never
        // cleared.
        setRecord(c.stage, c.stars, c.stars ? 80 : 0);
        // The card is made but not put on the scene, so what is checked here has to be there from
        // create alone.
        loom::RefPtr<StageStart> card = StageStart::create(c.stage);
        ASSERT_TRUE(card);
        EXPECT_EQ(cardTexts(card.get()), c.texts);
        EXPECT_EQ(tilePictures(card.get()), std::vector<std::string>(4, c.tile));
        EXPECT_EQ(previewCount(card.get()), c.previews);
        ASSERT_NE(card->getPlayButton(), nullptr);
        EXPECT_EQ(cardtest::caption(card->getPlayButton()), "Play");
        EXPECT_EQ(card->getPlayButton()->getPosition(), loom::Vec2(-117, -226));
        EXPECT_EQ(card->getPlayButton()->getSheet()->getContentSize(), loom::Size2(180, 70));
    }
}

TEST_F(StageStartTest, TilesSitInATwoByTwoSquare) {
    loom::RefPtr<StageStart> card = StageStart::create(31);
    std::vector<loom::Vec2> places;
    for (loom::Node* child : card->getFrameLayer()->getChildren())
        if (cardtest::picturePath(child) == "images/popup/stage/cbg_step.png")
            places.push_back(child->getPosition());
    // Tiles come row by row, 114 apart both ways: -87 to 27 across and 59 to -55 down.
    EXPECT_EQ(places, (std::vector<loom::Vec2>{{-87, 59}, {27, 59}, {-87, -55}, {27, -55}}));
}

TEST_F(StageStartTest, EnteringAsksForTheRankingOnce) {
    StageStart* card = openStart(31);
    const auto asked = queued("stage/getStageInfo");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getParam("stage"), "31");
    EXPECT_EQ(asked[0]->getParam("episode"), "3");
    EXPECT_TRUE(asked[0]->offlineCapable);
    EXPECT_NE(progressOverlay(), nullptr);
    // Taken off and put back (a scene coming back): no second request.
    loom::RefPtr<StageStart> keep(card);
    loom::Node* scene = card->getParent();
    // The card has no parent for a moment, and the keep reference holds it alive until it is added
    // again.
    card->removeFromParentAndCleanup(false);
    scene->addChild(card, GameManager::kTopOrder);
    EXPECT_EQ(queued("stage/getStageInfo").size(), 1u);
}

TEST_F(StageStartTest, PlayWaitsForTheAnswer) {
    struct AnswerCase {
        const char* name;
        bool ok;
        const char* reply;
        bool rankingList;
        bool noFriends;
    };
    // An answer without a friends array shows neither the list nor the note. The note belongs to
    // the failed request, where the card falls back to the local store.
    const AnswerCase cases[] = {
        {"server ranking", true, R"({"packet_status":0,"friends":[{"A":"12","B":3,"C":61}]})", true, false},
        {"no friends array", true, R"({"packet_status":0})", false, false},
        {"local store", false, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        StageStart* card = openStart(31);
        SpriteButton* play = card->getPlayButton();
        EXPECT_FALSE(play->isEnabled());
        // Called directly as well as through the tap, because the handler itself must refuse, not
        // just the locked button.
        card->onPlayHandler();
        tap(play);
        EXPECT_TRUE(loads.empty()) << "Play is not pressable before the answer";

        ASSERT_TRUE(answer("stage/getStageInfo", c.ok, c.reply));
        EXPECT_TRUE(play->isEnabled());
        EXPECT_EQ(progressOverlay(), nullptr);
        EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kRankListTag) != nullptr, c.rankingList);
        EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag) != nullptr, c.noFriends);

        // Three tries after the answer, two taps and a direct call, must still give one load.
        tap(play);
        frames(20);
        tap(play);
        card->onPlayHandler();
        ASSERT_EQ(loads.size(), 1u) << "one stage start per card";
        EXPECT_EQ(loads[0].stage, 31);
        EXPECT_EQ(loads[0].step, 1);
        EXPECT_TRUE(loads[0].fresh);
        EXPECT_TRUE(onScene(card)) << "the card goes with the scene change, not by itself";
        EXPECT_TRUE(results.empty());
        // No scene change takes the card away in this test, so it is removed by hand before the
        // next case opens its own.
        manager->removeAllPopup();
        frames(1);
    }
}

TEST_F(StageStartTest, NoWandLeftClosesTheCardAfterTheAnswer) {
    struct WandCase {
        const char* name;
        int bestStage;
        bool tutorialLeft;
    };
    // The closing card takes the tutorial with it only while no stage has been cleared: with best
    // stage 0 it goes, with 12 it stays.
    const WandCase cases[] = {{"before the first clear", 0, false}, {"later", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        UserInfo* user = UserInfo::getInstance();
        user->bestStage = c.bestStage;
        user->setUserBrush(0);
        // A bare node is enough here, since only its presence under the tutorial tag is checked.
        manager->showTutorial(loom::Node::create());
        // Held past its closing, to ask where it is.
        loom::RefPtr<StageStart> card(openStart(13));
        ASSERT_TRUE(answer("stage/getStageInfo", true, R"({"packet_status":0,"friends":[]})"));
        // The answer does not unlock Play when there is no wand; the card closes without a tap
        // instead.
        EXPECT_FALSE(card->getPlayButton()->isEnabled());
        frames(kCloseFrames);
        ASSERT_EQ(results.size(), 1u);
        // The stage number sets this result apart from that of the close button, which hands over
        // stage 0.
        EXPECT_EQ(results[0].stage, 13);
        EXPECT_EQ(results[0].wandCount, 0);
        EXPECT_FALSE(onScene(card.get()));
        EXPECT_EQ(manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag) != nullptr,
                  c.tutorialLeft);
        EXPECT_TRUE(loads.empty());
        // The second case leaves its tutorial standing, so it is cleared away here.
        manager->removeTutorial();
    }
}

TEST_F(StageStartTest, UnlimitedWandsPlayWithNoneInHand) {
    UserInfo* user = UserInfo::getInstance();
    user->bestStage = 12;
    user->setUserBrush(0);
    // Membership with time left outweighs the empty hand: the answer that closes the card in the
    // test above unlocks Play here.
    user->membershipType = 1;
    user->membershipLeftSeconds = 86400;
    loom::RefPtr<StageStart> card(openStart(13));
    ASSERT_TRUE(answer("stage/getStageInfo", true, R"({"packet_status":0,"friends":[]})"));
    // Long enough for a card closing by itself to be gone, so finding it on the scene afterwards
    // means something.
    frames(kCloseFrames);
    EXPECT_TRUE(onScene(card.get())) << "the card stays";
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(card->getPlayButton()->isEnabled());
    tap(card->getPlayButton());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].stage, 13);
    user->membershipType = 0;
}

TEST_F(StageStartTest, CloseButtonHandsTheClearedResult) {
    StageStart* card = openStart(31);
    ASSERT_TRUE(answer("stage/getStageInfo", false));
    tap(card->getFrameLayer()->getChildByTag(StagePopup::kCloseTag));
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    // The card was opened for stage 31, yet closing it by hand reports stage 0, so the caller sees
    // no stage chosen.
    EXPECT_EQ(results[0].stage, 0);
    EXPECT_EQ(results[0].wandCount, 0);
}

TEST_F(StageStartTest, AnswerAfterTheCardClosedChangesNothing) {
    // With no wand left, an answer the card still acted on would close it and call back a second
    // time, which the count of results would show.
    UserInfo::getInstance()->setUserBrush(0);
    StageStart* card = openStart(31);
    // Keeps the card alive after it has left the scene, so its parent and its Play button can
    // still be read.
    loom::RefPtr<StageStart> watched(card);
    card->onClose();
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(watched->getParent());
    // The overlay of another screen stays; the gone card closes nothing and calls nobody again.
    manager->showProgress(false);
    // The request is still waiting although its card has closed, so the answer does go through.
    ASSERT_TRUE(answer("stage/getStageInfo", true, R"({"packet_status":0,"friends":[]})"));
    frames(kCloseFrames);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_NE(progressOverlay(), nullptr);
    EXPECT_FALSE(watched->getPlayButton()->isEnabled());
    manager->hideProgress();
}

TEST_F(StageStartTest, FirstCardOfANewPlayerCarriesThePlayTutorialPage) {
    struct TutorialCase {
        int bestStage;
        bool shown;
    };
    std::vector<std::vector<int>> asked;
    // The maker notes the pages it is asked for and returns a bare node in place of the tutorial.
    StageCardHooks::m_TutorialMaker = [&asked](const std::vector<int>& pages) {
        asked.push_back(pages);
        return loom::Node::create();
    };
    // Both cases use stage 1 and differ only in the best stage: 0 asks for one tutorial, 1 asks
    // for none.
    for (const auto& c : {TutorialCase{0, true}, TutorialCase{1, false}}) {
        SCOPED_TRACE(c.bestStage);
        asked.clear();
        UserInfo::getInstance()->bestStage = c.bestStage;
        // Creating the card is enough to put the tutorial on the current scene; the card itself is
        // not shown.
        loom::RefPtr<StageStart> card = StageStart::create(1);
        EXPECT_EQ(asked.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(asked[0], std::vector<int>{StageStart::kPlayTutorialPage});
        }
        EXPECT_EQ(manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag) != nullptr, c.shown);
        // Without this the tutorial of the first case would still be found in the second, which
        // expects none.
        manager->removeTutorial();
    }
}

}  // namespace
