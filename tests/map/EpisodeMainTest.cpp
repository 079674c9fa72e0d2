/*
 * Runs the episode map as a player meets it: its layout, the state of its pots, the automatic
 * scroll after a cleared stage, the popups, the portals and the return from cards. Before opening
 * the map a test sets the player and the static m_ values that a finished stage leaves behind; the
 * map reads them on arrival and spends most of them by the time it is left. Time is stepped by
 * hand, so delays and moves can be checked at chosen moments. Cards, tutorials and panels come in
 * through hooks, and the tests compare the recorded requests with what should have been opened.
 * Cases inside one test switch to another scene at the end, which makes the map leave before the
 * next one opens.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "MapTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "foundation/ColorUtil.h"
#include "foundation/TextBox.h"
#include "map/PotRules.h"
#include "map/StagePicture.h"
#include "stage/BaseTutorial.h"

namespace {

using maptest::MapTest;
using maptest::Opened;
using maptest::picturePath;

// Adds a player with a full set of records, a lookup of child nodes by name and a neutral spot for
// drags to the common map fixture.
class EpisodeMainTest : public MapTest {
protected:
    // Sets the best stage and also a record for each stage up to it. playerAt alone leaves the
    // records out, which some tests use to show that the best stage is enough for a pot to count
    // as cleared.
    void clearedUpTo(int bestStage, int episode = 1, int wands = 5) {
        playerAt(bestStage, episode, wands);
        for (int stage = 1; stage <= bestStage; ++stage) addRecord(stage, 3);
    }
    // Passes a null parent through as null, so a missing pot shows up as a failed expectation
    // instead of a crash.
    static loom::Node* named(loom::Node* parent, const char* name) {
        return parent ? parent->getChildByName(name) : nullptr;
    }
    // A point on the list away from every pot and portal.
    static loom::Vec2 listBackground() { return loom::Vec2(700, 450); }
};

TEST_F(EpisodeMainTest, BuildsTheMapOfTheCurrentEpisode) {
    clearedUpTo(12, 2);
    EpisodeMain* layer = openMap();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), SceneFactory::kMainLayerTag);

    // Episode 2's theme is 2.
    EXPECT_EQ(picturePath(layer->getChildByTag(EpisodeMain::kBackgroundTag)), "images/episode/bg2.png");
    // The middle of the 1100 x 640 landscape screen.
    EXPECT_EQ(layer->getChildByTag(EpisodeMain::kBackgroundTag)->getPosition(), loom::Vec2(550, 320));
    loom::Node* plate = layer->getChildByTag(EpisodeMain::kTitleTag);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(picturePath(plate), "images/episode/cbg_title.png");
    EXPECT_EQ(plate->getPosition(), loom::Vec2(550, 522));
    ASSERT_EQ(plate->getChildren().size(), 1u);
    auto* title = dynamic_cast<TextBox*>(plate->getChildren()[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), LanguageManager::getInstace()->getEpisodeName(2));
    auto* book = dynamic_cast<SpriteButton*>(layer->getChildByTag(EpisodeMain::kBookTag));
    ASSERT_NE(book, nullptr);
    // The book button keeps 58 from the right edge, 1100 - 58 = 1042, so its x changes with the
    // screen width.
    EXPECT_EQ(book->getPosition(), loom::Vec2(1042, 51));

    ListScrollView* stages = list();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getParent(), layer->mapContainer.get());
    EXPECT_EQ(stages->getPosition(), loom::Vec2(0, 60));
    EXPECT_EQ(stages->getContentSize(), loom::Size2(1100, 500));
    EXPECT_EQ(stages->getInnerContainerSize(), loom::Size2(3000, 500));
    ASSERT_EQ(stages->getTotalCount(), 10);
    // Pots are counted from 1 here and in their tags, but the layout table from 0. Episode 2
    // starts at stage 11, so pot 1 holds stage 10 + 1.
    for (int index = 1; index <= 10; ++index) {
        SCOPED_TRACE(index);
        ASSERT_NE(pot(index), nullptr);
        EXPECT_EQ(pot(index)->stage, 10 + index);
        EXPECT_EQ(pot(index)->getPosition(), MapLayout::pot(index - 1));
        EXPECT_EQ(pot(index)->getLocalZOrder(), 1);
    }
    // The previous portal comes first and the next one last; other tests rely on this order
    // through front() and back(). They mirror each other, 125 from either end of the 3000 wide
    // list.
    const std::vector<EpisodePortal*> both = portals();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->episode, 1);
    EXPECT_EQ(both[0]->getPosition(), loom::Vec2(125, 95));
    EXPECT_EQ(both[1]->episode, 3);
    EXPECT_EQ(both[1]->getPosition(), loom::Vec2(2875, 95));
    EXPECT_EQ(both[1]->getContentSize(), loom::Size2(250, 250));
    EXPECT_EQ(SoundManager::getInstance()->bgmType, BGM_GAME);
}

TEST_F(EpisodeMainTest, TheBackgroundFollowsTheEpisodeTheme) {
    struct ThemeCase {
        int episode;
        const char* picture;
    };
    // Picture numbers do not follow the episode numbers: episode 3 shows bg4 and episode 4 shows
    // bg3. Later episodes reuse the pictures in a different order, with 33 sharing that of episode
    // 4 and 34 that of episode 3.
    const ThemeCase cases[] = {
        {1, "images/episode/bg.png"},   {2, "images/episode/bg2.png"}, {3, "images/episode/bg4.png"},
        {4, "images/episode/bg3.png"},  {5, "images/episode/bg5.png"}, {33, "images/episode/bg3.png"},
        {34, "images/episode/bg4.png"}, {36, "images/episode/bg.png"},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.episode);
        playerAt(0, c.episode);
        // The layer is created without being put on a scene, which is enough because the
        // background is already there after create.
        EpisodeMain* layer = EpisodeMain::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(picturePath(layer->getChildByTag(EpisodeMain::kBackgroundTag)), c.picture);
    }
}

TEST_F(EpisodeMainTest, ANewPlayerHasOnlyTheFirstPotToPlayAndTheFirstTutorial) {
    playerAt(0);
    openMap();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(pot(1)->getState(), PotState::Playable);
    EXPECT_NE(named(pot(1), EpisodeStage::kPlayMarkName), nullptr);
    EXPECT_NE(named(pot(1), EpisodeStage::kGlowName), nullptr);
    for (int index = 2; index <= 10; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pot(index)->getState(), PotState::Locked);
        EXPECT_TRUE(pot(index)->locked);
    }
    EXPECT_EQ(picturePath(pot(10)->button->getSheet()), PotRules::kCollectionPicture);
    // Each inner list holds the steps of one tutorial request, so this means a single request for
    // step 1.
    EXPECT_EQ(tutorials, (std::vector<std::vector<int>>{{1}}));
    EXPECT_TRUE(map()->tutorialShown);
    EXPECT_NE(manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag), nullptr);

    // The tutorial visit has no popup sequence and holds the list at its first pot.
    seconds(2);
    EXPECT_FALSE(map()->popupsFinished);
    EXPECT_EQ(map()->popupStep, 0);
    EXPECT_FALSE(map()->moveCompleted);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(1));
    // A drag of 400 to the left would scroll a free list well away, as the next test shows, so an
    // unchanged position proves that the list is held.
    drag(listBackground(), -400);
    seconds(1);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(1)) << "the list must not be dragged";

    // A locked pot ignores the tap; the playable pot still takes it.
    tapPot(2);
    EXPECT_TRUE(opened.empty());
    tapPot(1);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 1, 0}}));
}

// The counterpart to the held list above: the same drag must move the list when the visit has no
// tutorial.
TEST_F(EpisodeMainTest, WithoutATutorialTheListCanBeDragged) {
    clearedUpTo(3);
    openMap();
    EXPECT_TRUE(tutorials.empty());
    EXPECT_FALSE(map()->tutorialShown);
    const float before = scrolled();
    drag(listBackground(), -400);
    seconds(1);
    EXPECT_GT(scrolled(), before + 100);
}

TEST_F(EpisodeMainTest, StageOneJustClearedPointsAtTheSecondPotWhenTheTutorialCloses) {
    struct WandCase {
        int wands;
        bool arrow;
    };
    for (const WandCase c : {WandCase{5, true}, WandCase{0, false}}) {
        SCOPED_TRACE(c.wands);
        tutorials.clear();
        // The best stage is 1 and stage 1 is also the one just cleared. With a wand left the
        // player is pointed on to pot 2; with none the list stays at pot 1 and no arrow appears.
        clearedUpTo(1, 1, c.wands);
        EpisodeMain::m_UpdateStage = 1;
        EpisodeMain::m_PlayedStage = 1;
        openMap();
        EXPECT_EQ(tutorials, (std::vector<std::vector<int>>{{3}}));

        // Pot 1 flashes once: from transparent in over 0.8 s, out over 0.5 s.
        loom::Node* flash = named(pot(1), EpisodeStage::kFlashName);
        ASSERT_NE(flash, nullptr);
        // Opacity runs from 0 to 255, so a value below 20 after one frame shows a fade that has
        // just begun and not a flash at full strength.
        EXPECT_LT(flash->getOpacity(), 20) << "one frame into the fade";
        seconds(0.8);
        EXPECT_GT(flash->getOpacity(), 200);
        seconds(0.6);
        EXPECT_EQ(flash->getOpacity(), 0);
        EXPECT_EQ(named(pot(2), EpisodeStage::kFlashName), nullptr);
        EXPECT_FLOAT_EQ(scrolled(), scrolledFor(1));

        // Closing the tutorial is announced by an event, and the map moves the list and adds the
        // arrow while the event is handled, so the checks follow without any frames between.
        dispatcher()->dispatchCustomEvent("tutorial_close");
        loom::Node* arrow = list()->getChildByName(EpisodeMain::kTutorialArrowName);
        EXPECT_EQ(arrow != nullptr, c.arrow);
        EXPECT_FLOAT_EQ(scrolled(), scrolledFor(c.arrow ? 2 : 1));
        if (arrow) {
            // The arrow bobs 30 up and back in one second, so it is at 230 after half a second and
            // at its start of 200 after another half.
            EXPECT_EQ(arrow->getPosition(), loom::Vec2(625, 200));
            seconds(0.5);
            EXPECT_NEAR(arrow->getPositionY(), 230, 2);
            seconds(0.5);
            EXPECT_NEAR(arrow->getPositionY(), 200, 2);
        }
        // Another tutorial closing later in the visit (the jigsaw book's) points nowhere new.
        if (arrow) list()->jumpToPercentHorizontal(0);
        const float before = scrolled();
        dispatcher()->dispatchCustomEvent("tutorial_close");
        // Counts by name over all children, since a lookup by name would return one arrow and hide
        // a second.
        int arrows = 0;
        for (loom::Node* child : list()->getChildren())
            if (child->getName() == EpisodeMain::kTutorialArrowName) ++arrows;
        EXPECT_EQ(arrows, c.arrow ? 1 : 0);
        EXPECT_FLOAT_EQ(scrolled(), before);
        // The list stays held for the rest of the visit, and no popup sequence starts.
        const float held = scrolled();
        drag(listBackground(), 300);
        seconds(1);
        EXPECT_FLOAT_EQ(scrolled(), held);
        EXPECT_EQ(map()->popupStep, 0);
        // Leaving clears the stage values set above and takes this map down, so the next case
        // opens a new one.
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(EpisodeMainTest, StageTenJustClearedStaysAtTheLastPot) {
    clearedUpTo(10);
    EpisodeMain::m_UpdateStage = 10;
    openMap();
    EXPECT_EQ(tutorials, (std::vector<std::vector<int>>{{4}}));
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(10));
    EXPECT_NE(named(pot(10), EpisodeStage::kFlashName), nullptr);
    // The move and its wait end 3 s after arrival, so 3.1 s is just past the moment at which a
    // wrong move would have finished.
    seconds(3.1);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(10)) << "stage 11 lies on the next map";
    EXPECT_TRUE(map()->moveCompleted);
    // The tutorial visit runs no popup sequence, so this flag stays false although the move is
    // marked as completed.
    EXPECT_FALSE(map()->popupsFinished);
}

TEST_F(EpisodeMainTest, AFreshClearMovesOnToTheNextPotAndOpensIt) {
    clearedUpTo(5);
    // The stage just cleared sets where the list starts and makes it move on; the next stage is
    // the one to open once both the move and the popups have ended.
    EpisodeMain::m_UpdateStage = 5;
    EpisodeMain::m_NextStage = 6;
    openMap();
    EXPECT_TRUE(tutorials.empty());
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(5));

    // The popups (none here) end at 1.5 s; the list still waits for its move.
    seconds(1.6);
    EXPECT_TRUE(map()->popupsFinished);
    EXPECT_FALSE(map()->moveCompleted);
    EXPECT_TRUE(opened.empty());
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(5));

    seconds(0.9);  // 2.5 s: half-way through the 1 s move
    EXPECT_GT(scrolled(), scrolledFor(5));
    EXPECT_LT(scrolled(), scrolledFor(6));
    seconds(0.6);  // the move and its wait end at 3 s
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(6));
    EXPECT_TRUE(map()->moveCompleted);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 6, 0}}));
    // The pending stage is used up when its card opens, so it cannot open a second time.
    EXPECT_EQ(EpisodeMain::m_NextStage, 0);
    EXPECT_EQ(map()->selectedStage, 0);
}

TEST_F(EpisodeMainTest, APendingStageOpensWhenTheLaterOfMoveAndPopupsEnds) {
    struct PendingCase {
        const char* name;
        double popupsEndAt;  // seconds after arrival
        int wands;
        double opensAt;
        Opened card;
    };
    // Opening needs both the move, which ends at 3 s, and the popups. With popups ending at 2 s
    // the move decides, and with popups ending at 5 s they do. Without a wand the same moment
    // brings the offer instead of the start card.
    const PendingCase cases[] = {
        {"popups end first", 2.0, 5, 3.0, {"stage_start", 6, 0}},
        {"popups end last", 5.0, 5, 5.0, {"stage_start", 6, 0}},
        {"no wand left", 5.0, 0, 5.0, {"out_of_wand", 6, 1}},
    };
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        int steps = 0;
        // Takes the place of the real popup sequence and just counts its start, so the sequence
        // stays open until the test ends it.
        EpisodeMainHooks::popupSequence = [&steps](EpisodeMain*, Result) { ++steps; };
        clearedUpTo(5, 1, c.wands);
        EpisodeMain::m_UpdateStage = 5;
        EpisodeMain::m_NextStage = 6;
        openMap();
        double now = 0;
        // Steps by the difference to the last moment, so the loop can name times measured from
        // arrival and does not have to add up delays.
        auto runTo = [&now](double time) {
            seconds(time - now);
            now = time;
        };
        bool ended = false;
        // Looked at a quarter second away from every moment that counts.
        for (double time = 0.25; time <= 6.0; time += 0.5) {
            runTo(time);
            // The sequence is ended at the first look at or after the given time, so 2.0 takes
            // effect at 2.25 and 5.0 at 5.25. The 3 s end of the move is likewise seen at 3.25.
            if (!ended && time >= c.popupsEndAt) {
                EXPECT_EQ(steps, 1) << "the sequence starts once, after 1.5 s";
                map()->endPopupSequence();
                ended = true;
            }
            const bool shouldBeOpen = time >= c.opensAt;
            EXPECT_EQ(opened.size(), shouldBeOpen ? 1u : 0u) << "at " << time << " s";
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.card);
        // Used up: ending the sequence or the move again opens nothing more.
        map()->endPopupSequence();
        map()->onMoveCompleted();
        EXPECT_EQ(opened.size(), 1u);
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(EpisodeMainTest, AStageClearedAgainComesBackToThePlayedPot) {
    struct PlayedCase {
        const char* name;
        int played;
        int shownPot;
    };
    // Stage 25 has no pot on episode 1's map, so the list stays at its start. Having been played
    // again is no fresh clear, so neither case shows a flash or a move.
    const PlayedCase cases[] = {
        {"a stage of this map", 4, 4},
        {"a stage of another map", 25, 0},
    };
    for (const PlayedCase& c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        EpisodeMainHooks::popupSequence = [&steps](EpisodeMain*, Result) { ++steps; };
        clearedUpTo(7);
        EpisodeMain::m_PlayedStage = c.played;
        openMap();
        for (int index = 1; index <= 10; ++index)
            EXPECT_EQ(named(pot(index), EpisodeStage::kFlashName), nullptr);
        EXPECT_FLOAT_EQ(scrolled(), c.shownPot == 0 ? 0 : scrolledFor(c.shownPot));
        // With no move to wait for, the move counts as completed at once and the popups are not
        // held back by it.
        EXPECT_TRUE(map()->moveCompleted);
        // The looks at 0.15 s and 0.25 s enclose the 0.2 s delay. After a fresh clear the delay is
        // 1.5 s instead.
        seconds(0.15);
        EXPECT_EQ(steps, 0);
        seconds(0.1);
        EXPECT_EQ(steps, 1) << "the popup sequence starts after 0.2 s";
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(EpisodeMainTest, NothingToShowEndsThePopupsAtOnce) {
    clearedUpTo(3);
    openMap();
    seconds(0.25);
    EXPECT_TRUE(map()->popupsFinished);
    // Without a hook and with nothing to show, the sequence runs through its steps in one go and
    // ends beyond the last one.
    EXPECT_GT(map()->popupStep, EpisodeMain::kLastPopupStep);
    EXPECT_TRUE(opened.empty());
}

TEST_F(EpisodeMainTest, ClearedPotsShowTheirStagePicture) {
    // Stage 2 has no record, yet counts as cleared below the best stage.
    playerAt(3);
    addRecord(1, 3);
    openMap();
    for (int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        EpisodeStage* cleared = pot(index);
        EXPECT_EQ(cleared->getState(), PotState::Cleared);
        // Holds for stage 2 as well, which has no record: it gets one star from the best stage
        // alone.
        EXPECT_EQ(cleared->star, 1);
        EXPECT_NE(named(cleared, EpisodeStage::kCompleteName), nullptr);
        EXPECT_EQ(named(cleared, EpisodeStage::kPlayMarkName), nullptr);
        const std::string colorInfo = StagePicture::colorInfo(config->getStageInfo(index).definition);
        ASSERT_FALSE(colorInfo.empty());
        auto* drawing = dynamic_cast<loom::DrawNode*>(named(cleared, EpisodeStage::kPictureName));
        ASSERT_NE(drawing, nullptr);
        // The picture is drawn as one shape for each '1' in the colour string, so the other cells
        // leave nothing to draw.
        EXPECT_EQ(drawing->getShapes().size(),
                  static_cast<std::size_t>(std::count(colorInfo.begin(), colorInfo.end(), '1')));
        const int side = StagePicture::side(colorInfo);
        // A cell is 10 units wide before scaling, and the scale fits the whole picture into 60. A
        // side of 10 cells is 100 units and so needs a scale of 0.6.
        EXPECT_FLOAT_EQ(drawing->getScaleX() * 10 * side, 60);
        EXPECT_EQ(drawing->getPosition(), StagePicture::positionFor(side));
        const loom::RgbaF colour = ColorUtil::getHexToColor4F(config->getColored(config->getColoredType(1)));
        EXPECT_EQ(drawing->getShapes().front().fill, colour);
    }
    EXPECT_EQ(pot(4)->getState(), PotState::Playable);
    EXPECT_EQ(named(pot(4), EpisodeStage::kPictureName), nullptr);
    EXPECT_EQ(named(pot(5), EpisodeStage::kPictureName), nullptr);
    auto* number = dynamic_cast<TextBox*>(named(pot(5), EpisodeStage::kNumberName));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getText(), "5");
    EXPECT_EQ(number->getPosition(), loom::Vec2(0, -24));
}

TEST_F(EpisodeMainTest, AStageWithoutPictureShowsNone) {
    playerAt(3);
    // Stage 2's catalogue row loses its picture.
    config->stageList[2].definition = "{\"size\":10}";
    openMap();
    EXPECT_EQ(pot(2)->getState(), PotState::Cleared);
    EXPECT_EQ(named(pot(2), EpisodeStage::kPictureName), nullptr);
    EXPECT_NE(named(pot(1), EpisodeStage::kPictureName), nullptr);
    // Sets the catalogue up again, so the edited row does not carry over into tests that run
    // later.
    config->setStageJson();
}

TEST_F(EpisodeMainTest, PortalsLeadToTheNeighbouringEpisodes) {
    struct PortalCase {
        const char* name;
        int episode;
        int bestStage;
        int openedEpisodes;
        bool previous;
        bool nextEnabled;
        bool nextArrow;
        bool comingSoon;
    };
    // The next portal works once the episode's last stage is cleared, whether or not the next
    // episode is opened already. The arrow marks the case where it is not opened yet. Episode 1
    // has no previous portal, and the last episode keeps a disabled next one marked as coming
    // soon.
    const PortalCase cases[] = {
        {"episode 1, last stage not cleared", 1, 4, 1, false, false, false, false},
        {"episode 1 cleared, episode 2 not opened", 1, 10, 1, false, true, true, false},
        {"episode 2 cleared, episode 3 opened", 2, 20, 3, true, true, false, false},
        {"the last episode", 36, 700, 36, true, false, false, true},
    };
    for (const PortalCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkHandler::getInstance()->queue.clear();
        clearedUpTo(c.bestStage, c.episode);
        // clearedUpTo takes no number of opened episodes, so the player is set a second time with
        // the count that this case needs.
        playerAt(c.bestStage, c.episode, 5, c.openedEpisodes);
        openMap();
        std::vector<EpisodePortal*> found = portals();
        ASSERT_EQ(found.size(), c.previous ? 2u : 1u);
        EpisodePortal* next = found.back();
        EXPECT_EQ(next->episode, c.episode + 1);
        EXPECT_EQ(next->button != nullptr, c.nextEnabled);
        EXPECT_EQ(named(next, EpisodePortal::kGlowName) != nullptr, c.nextEnabled);
        EXPECT_EQ(named(next, EpisodePortal::kArrowName) != nullptr, c.nextArrow);
        EXPECT_EQ(named(next, EpisodePortal::kComingSoonName) != nullptr, c.comingSoon);
        // A disabled portal has no button and draws its own picture as its first child.
        if (!c.nextEnabled) {
            ASSERT_EQ(next->getChildren().empty(), false);
            EXPECT_EQ(picturePath(next->getChildren()[0]), "images/episode/img_portal_enabled.png");
        }
        if (c.previous) {
            EXPECT_EQ(found[0]->episode, c.episode - 1);
            EXPECT_NE(found[0]->button, nullptr);
            EXPECT_EQ(named(found[0], EpisodePortal::kArrowName), nullptr);
        }
        // The list ends at the last pot, so the next portal is on screen to be tapped.
        input()->tap(worldCentre(next));
        if (c.nextEnabled)
            EXPECT_EQ(loadedEpisodes(), std::vector<int>{c.episode + 1});
        else
            EXPECT_TRUE(loadedEpisodes().empty());
        NetworkHandler::getInstance()->queue.clear();
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

// A reply's best stage and episode beyond the map are its last ones: the map opens on the last
// episode with every pot cleared, the list at its last pot and the next portal coming soon.
TEST_F(EpisodeMainTest, AStateBeyondTheLastStageAndEpisodeOpensTheLastMap) {
    rapidjson::Document reply;
    // The stage is the greatest 32-bit signed number and the second episode lies beyond that
    // range, so reading them must limit the values before they are used as an int.
    reply.Parse(R"({"stage": 2147483647, "episodes": [{"episode": 1}, {"episode": 3000000000}]})");
    player()->setUserinfoAll(reply);
    ASSERT_EQ(player()->getCurrentEpisode(), GameConfig::kEpisodeCount);
    ASSERT_NE(openMap(), nullptr);
    // The count comes from the catalogue, since episodes differ in length: the first has 10 stages
    // and the third 20.
    const int last = static_cast<int>(config->getEpisodeStage(GameConfig::kEpisodeCount).size());
    ASSERT_EQ(list()->getTotalCount(), last);
    ASSERT_NE(pot(last), nullptr);
    EXPECT_EQ(pot(last)->getState(), PotState::Cleared);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(last));
    const std::vector<EpisodePortal*> found = portals();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(named(found.back(), EpisodePortal::kComingSoonName), nullptr);
}

TEST_F(EpisodeMainTest, ThePreviousPortalLoadsThePreviousEpisode) {
    clearedUpTo(41, 3);
    EpisodeMain::m_PlayedStage = 41;  // the first pot: the list stays at its start
    openMap();
    EpisodePortal* previous = portals().front();
    ASSERT_EQ(previous->episode, 2);
    // The portal sits 125 from the left end of the list, so it can be tapped while the list has
    // not been scrolled.
    input()->tap(worldCentre(previous));
    EXPECT_EQ(loadedEpisodes(), std::vector<int>{2});
    NetworkHandler::getInstance()->queue.clear();
}

// Stage 11 cleared with Next: the map of episode 2 is to open stage 12 by itself. The player
// leaves through the previous portal before it does; episode 1's map must not open stage 12.
TEST_F(EpisodeMainTest, AStageLeftToOpenIsNotOpenedOnTheNextMapVisited) {
    clearedUpTo(11, 2);
    EpisodeMain::m_UpdateStage = 11;
    EpisodeMain::m_NextStage = 12;
    openMap();
    // Well before the 3 s at which stage 12 would open, so the stage is still pending when the
    // portal is tapped.
    seconds(0.5);
    EpisodePortal* previous = portals().front();
    ASSERT_EQ(previous->episode, 1);
    input()->tap(worldCentre(previous));
    ASSERT_EQ(loadedEpisodes(), std::vector<int>{1});
    NetworkHandler::getInstance()->queue.clear();
    // The episode's load answers: the map of episode 1.
    loom::RefPtr<UserEpisode> first(UserEpisode::create());
    first->episode = 1;
    player()->currentEpisode = first;
    openMap();
    ASSERT_NE(map(), nullptr);
    // Long enough for the popups and a move of a fresh clear to have ended, so a stage still
    // pending would have opened by now.
    seconds(5);
    EXPECT_TRUE(map()->popupsFinished);
    EXPECT_TRUE(map()->moveCompleted);
    EXPECT_TRUE(opened.empty()) << "no card opens by itself on episode 1's map";
}

TEST_F(EpisodeMainTest, WithoutAWandAPotOpensTheOutOfWandsOffer) {
    struct OfferCase {
        const char* name;
        Result result;
        std::vector<Opened> then;
    };
    // An offer result opens the start card when it names a stage and is confirmed. The default
    // result has neither, and the third has the stage without the confirmation, so both end with
    // nothing opened.
    Result bought;
    bought.stage = 4;
    bought.step = 1;
    bought.confirmed = true;
    Result closed;
    Result unconfirmed = bought;
    unconfirmed.confirmed = false;
    const OfferCase cases[] = {
        {"a wand bought", bought, {{"stage_start", 4, 0}}},
        {"closed", closed, {}},
        {"not confirmed", unconfirmed, {}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        clearedUpTo(3, 1, 0);
        openMap();
        // Leaves another stage pending before the tap: the player's own choice has to drop it, or
        // stage 9 could open later over the card of stage 4.
        EpisodeMain::m_NextStage = 9;
        tapPot(4);
        EXPECT_EQ(opened, (std::vector<Opened>{{"out_of_wand", 4, 1}}));
        EXPECT_EQ(EpisodeMain::m_NextStage, 0);
        opened.clear();
        // Closing hands the result to the callback that the map gave with the card, which decides
        // whether the start card follows.
        closeWith(openCard(), c.result);
        EXPECT_EQ(opened, c.then);
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

// Replaying a cleared stage needs a wand too, so its pot goes through the same check as a playable
// one.
TEST_F(EpisodeMainTest, AClearedPotWithoutAWandOpensTheOfferToo) {
    clearedUpTo(3, 1, 0);
    openMap();
    tapPot(2);
    EXPECT_EQ(opened, (std::vector<Opened>{{"out_of_wand", 2, 1}}));
}

TEST_F(EpisodeMainTest, AnUnlimitedMemberWithoutAWandGetsTheStartCard) {
    clearedUpTo(3, 1, 0);
    // The membership needs both its type and time left; 86400 seconds is one day. It stands in for
    // the wand that the player does not have.
    UserInfo::getInstance()->membershipType = 1;
    UserInfo::getInstance()->membershipLeftSeconds = 86400;
    openMap();
    tapPot(4);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 4, 0}}));
}

TEST_F(EpisodeMainTest, AStartCardThatFindsNoWandHandsOverToTheOffer) {
    struct CardCase {
        const char* name;
        int resultStage;
        std::vector<Opened> then;
    };
    // The player has wands here, so the start card opens first. A card that closes with a stage
    // number hands over to the offer for that stage, and a stage of 0 means that nothing follows.
    const CardCase cases[] = {
        {"no wand at the answer", 4, {{"out_of_wand", 4, 1}}},
        {"closed by the player", 0, {}},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        clearedUpTo(3);
        openMap();
        tapPot(4);
        ASSERT_EQ(opened, (std::vector<Opened>{{"stage_start", 4, 0}}));
        opened.clear();
        Result result;
        result.stage = c.resultStage;
        closeWith(openCard(), result);
        EXPECT_EQ(opened, c.then);
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(EpisodeMainTest, LeavingTheMapSpendsOnlyWhatTheStageLeftForThisVisit) {
    clearedUpTo(7);
    openMap();
    // Set after the map has opened, so what is seen below is the effect of leaving and not of the
    // arrival, which reads the same values.
    EpisodeMain::m_NextStage = 8;
    EpisodeMain::m_PlayedStage = 7;
    EpisodeMain::m_UpdateStage = 7;
    EpisodeMain::m_PieceCount = 5;
    EpisodeMain::m_PuzzleStage = 10;
    EpisodeMain::m_EpisodeCompleted = true;
    EpisodeMain::m_DailyGift = true;
    EpisodeMain::m_WelcomeBackGift = true;
    EpisodeMain::m_AdminGiftList = {"31"};
    EpisodeMain::m_OpenOffer = false;
    manager->changeScene(SCENE_STAGE);
    frames(2);
    EXPECT_EQ(EpisodeMain::m_UpdateStage, 0);
    EXPECT_EQ(EpisodeMain::m_PlayedStage, 0);
    EXPECT_EQ(EpisodeMain::m_PieceCount, 0);
    EXPECT_FALSE(EpisodeMain::m_EpisodeCompleted);
    EXPECT_EQ(EpisodeMain::m_NextStage, 0) << "a stage left to open belongs to the visit it was left for";
    // The pending jigsaw, the gifts and the admin list outlive the visit, because a later visit
    // may still have to show them.
    EXPECT_EQ(EpisodeMain::m_PuzzleStage, 10);
    EXPECT_TRUE(EpisodeMain::m_DailyGift);
    EXPECT_TRUE(EpisodeMain::m_WelcomeBackGift);
    EXPECT_EQ(EpisodeMain::m_AdminGiftList, std::vector<std::string>{"31"});

    // Once an offer was shown it stays shown for the process, however often the map opens.
    for (int visit = 0; visit < 2; ++visit) {
        openMap();
        seconds(0.5);
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
    EXPECT_FALSE(EpisodeMain::m_OpenOffer);
}

TEST_F(EpisodeMainTest, ThePendingJigsawReopensTheBookOnlyOnAVisitWithoutTutorial) {
    struct BookCase {
        const char* name;
        int bestStage;
        std::vector<Opened> books;
        int left;
    };
    // Stage 20 belongs to episode 2, so the book opens at that episode although the map shows
    // episode 1. During a tutorial the book stays closed and the value is kept for a later visit.
    const BookCase cases[] = {
        {"no tutorial", 25, {{"jigsaw_book", 2, 0}}, 0},
        {"a new player's tutorial", 0, {}, 20},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        clearedUpTo(c.bestStage);
        EpisodeMain::m_PuzzleStage = 20;
        openMap();
        EXPECT_EQ(openedOf("jigsaw_book"), c.books);
        EXPECT_EQ(EpisodeMain::m_PuzzleStage, c.left);
        manager->changeScene(SCENE_STAGE);
        frames(2);
        // Leaving the map does not clear this value, so the test does it to keep the next case and
        // later tests free of it.
        EpisodeMain::m_PuzzleStage = 0;
    }
}

TEST_F(EpisodeMainTest, TheBookButtonOpensTheCurrentEpisodesBook) {
    clearedUpTo(25, 2);
    EpisodeMain* layer = openMap();
    input()->tap(worldCentre(layer->getChildByTag(EpisodeMain::kBookTag)));
    EXPECT_EQ(opened, (std::vector<Opened>{{"jigsaw_book", 2, 0}}));
}

TEST_F(EpisodeMainTest, PotsStillTakeTapsWhileTheListMoves) {
    // The player picks a stage of their own during the move: the pending one must not open over it.
    clearedUpTo(5);
    EpisodeMain::m_UpdateStage = 5;
    EpisodeMain::m_NextStage = 6;
    openMap();
    seconds(2.5);
    // Makes sure that the tap really falls inside the move, which runs from 2 s to 3 s after
    // arrival; without this the test could pass for the wrong reason.
    ASSERT_TRUE(list()->isAutoScrolling());
    tapPot(5);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 5, 0}}));
    seconds(2);
    EXPECT_TRUE(map()->moveCompleted);
    // Still the one card the player asked for: the end of the move found no stage left to open.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(EpisodeMainTest, ADragThatStartsOnAPotIsNoTap) {
    clearedUpTo(3);
    openMap();
    // Starts on the pot's own button. Once the finger has moved far enough the list takes the
    // touch over, so the button must not report a click when it is let go.
    drag(worldCentre(pot(2)->button.get()), -300);
    seconds(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_GT(scrolled(), 100);
}

TEST_F(EpisodeMainTest, EnteringAgainListensOnceAndKeepsTheListHeld) {
    playerAt(0);
    EpisodeMain* layer = openMap();
    // Removing the layer from the scene would otherwise drop its last reference and destroy it
    // before it is added again.
    loom::RefPtr<EpisodeMain> keep(layer);
    loom::Node* scene = layer->getParent();
    // Taken out without cleanup, so the layer leaves and enters again with its actions and
    // children kept.
    scene->removeChild(layer, false);
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    drag(listBackground(), -400);
    seconds(1);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(1));
    tapPot(1);
    // A listener added a second time on entering would open two cards for one tap.
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 1, 0}}));
}

TEST_F(EpisodeMainTest, UnderATutorialShadeOnlyThePotInTheHoleTakesTaps) {
    EpisodeMainHooks::gameTutorial = [](const std::vector<int>&) -> loom::Node* {
        BaseTutorial* overlay = BaseTutorial::create(true);
        // Over the first pot: centre (375, 180) on screen, a hole's y is its top edge.
        if (overlay) overlay->addBackGround({loom::Rect(325, 230, 100, 100)}, ARROW_NONE, {}, true);
        return overlay;
    };
    playerAt(0);
    EpisodeMain* layer = openMap();
    input()->tap(worldCentre(layer->getChildByTag(EpisodeMain::kBookTag)));
    EXPECT_TRUE(opened.empty()) << "the shade keeps the book button";
    tapPot(1);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 1, 0}}));
}

// Turns a landscape screen into a portrait one and checks that the existing nodes are moved, not
// rebuilt. The place in the list is kept, and centring uses the new width afterwards.
TEST_F(EpisodeMainTest, ResizeLaysTheMapOutAgain) {
    loom::Node* offer = nullptr;
    loom::Node* drawer = nullptr;
    int drawerResized = 0;
    EpisodeMainHooks::offerPanel = [&offer] { return offer = loom::Node::create(); };
    EpisodeMainHooks::navigatePanel = [&drawer] { return drawer = loom::Node::create(); };
    // The drawer lays itself out through this hook, so the map has to pass on the same node that
    // it got on opening, once for each resize.
    EpisodeMainHooks::resizeNavigatePanel = [&drawer, &drawerResized](loom::Node* panel) {
        EXPECT_EQ(panel, drawer);
        ++drawerResized;
    };
    clearedUpTo(3);
    EpisodeMain* layer = openMap();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPosition(), loom::Vec2(95, 375));
    list()->jumpToPercentHorizontal(50);
    const float kept = scrolled();

    config->setContentSize(640, 1100);
    layer->onResize();
    EXPECT_EQ(layer->getChildByTag(EpisodeMain::kBackgroundTag)->getPosition(), loom::Vec2(320, 550));
    EXPECT_EQ(layer->getChildByTag(EpisodeMain::kTitleTag)->getPosition(), loom::Vec2(320, 750));
    EXPECT_EQ(layer->getChildByTag(EpisodeMain::kBookTag)->getPosition(), loom::Vec2(582, 51));
    // The offer keeps its distance of 265 from the top: 640 - 265 = 375 before and 1100 - 265 =
    // 835 now.
    EXPECT_EQ(offer->getPosition(), loom::Vec2(95, 835));
    EXPECT_EQ(drawerResized, 1);
    // Portrait lifts the list from 60 to 157 and narrows its window to 640, while its height stays
    // at 500.
    EXPECT_EQ(list()->getPosition(), loom::Vec2(0, 157));
    EXPECT_EQ(list()->getContentSize(), loom::Size2(640, 500));
    EXPECT_FLOAT_EQ(scrolled(), kept) << "the player keeps their place";
    // The list centres for its new width.
    list()->setMoveTo(4, 0);
    EXPECT_FLOAT_EQ(scrolled(), scrolledFor(4));
    // A tap after the resize shows that the pots still react at their new places on screen.
    tapPot(4);
    EXPECT_EQ(opened, (std::vector<Opened>{{"stage_start", 4, 0}}));
}

TEST_F(EpisodeMainTest, AHeldListComesBackToTheFirstPotAfterAPortraitResize) {
    struct ResizeCase {
        const char* name;
        int width, height;
        bool backToFirst;
    };
    // A tutorial holds the list at its first pot. A portrait resize puts it back there, while a
    // landscape one leaves the list where it was moved to.
    const ResizeCase cases[] = {
        {"portrait", 640, 1100, true},
        {"landscape", 1100, 640, false},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen size is kept in the shared configuration, so the portrait size of one case
        // has to be undone before the next map opens.
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        playerAt(0);
        EpisodeMain* layer = openMap();
        // Moved by code, because a held list does not follow a drag.
        list()->jumpToPercentHorizontal(50);
        const float moved = scrolled();
        config->setContentSize(c.width, c.height);
        layer->onResize();
        EXPECT_FLOAT_EQ(scrolled(), c.backToFirst ? scrolledFor(1) : moved);
        manager->changeScene(SCENE_STAGE);
        frames(2);
    }
}

TEST_F(EpisodeMainTest, PanelsSitWhereTheMapPutsThem) {
    std::vector<int> states;
    std::vector<loom::Node*> updated;
    EpisodeMainHooks::userPanel = [&states](int state) {
        states.push_back(state);
        return loom::Node::create();
    };
    EpisodeMainHooks::optionPanel = [&states](int state) {
        states.push_back(state);
        return loom::Node::create();
    };
    EpisodeMainHooks::pagerPanel = [] { return loom::Node::create(); };
    EpisodeMainHooks::offerPanel = [] { return loom::Node::create(); };
    // Records which panel is handed over, so the check below can tell the offer panel from the
    // others.
    EpisodeMainHooks::updateOfferPanel = [&updated](loom::Node* panel) { updated.push_back(panel); };
    clearedUpTo(3);
    EpisodeMain* layer = openMap();
    EXPECT_EQ(states, (std::vector<int>{EpisodeMain::kMapGameState, EpisodeMain::kMapGameState}));
    EXPECT_EQ(layer->userPanel->getPosition(), loom::Vec2(0, 603));
    EXPECT_EQ(layer->optionPanel->getPosition(), loom::Vec2(42, 46));
    EXPECT_EQ(layer->pagerPanel->getPosition(), loom::Vec2(550, 48));
    EXPECT_EQ(layer->offerPanel->getPosition(), loom::Vec2(95, 375));
    // No hook was set for the drawer, so the map has to do without that panel and keep its pointer
    // null.
    EXPECT_EQ(layer->navigatePanel, nullptr);
    for (loom::Node* panel : {layer->userPanel.get(), layer->optionPanel.get(), layer->pagerPanel.get()})
        EXPECT_EQ(panel->getParent(), layer);
    // The map listens for this event and passes its own offer panel to the hook, once for one
    // event.
    dispatcher()->dispatchCustomEvent("update_offer");
    EXPECT_EQ(updated, std::vector<loom::Node*>{layer->offerPanel.get()});
}

TEST_F(EpisodeMainTest, APotTapWithoutAStageIsIgnored) {
    clearedUpTo(3);
    openMap();
    int zero = 0;
    // The event carries a pointer to the stage number, so the handler has to check the pointer
    // before reading it and then also turn away a stage of 0.
    dispatcher()->dispatchCustomEvent(EpisodeStage::kClickEvent, nullptr);
    dispatcher()->dispatchCustomEvent(EpisodeStage::kClickEvent, &zero);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
