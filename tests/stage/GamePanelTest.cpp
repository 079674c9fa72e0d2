/*
 * Drives the in-game HUD on a fixture stage and checks its pieces, their places and the timed item
 * recommendation. The hooks are replaced by small functions that hand out named nodes and record
 * calls into the fixture, so a test sets what the board would recommend and then counts what the
 * HUD asked for and highlighted. Stage data must exist before the HUD is created, and
 * recommendations also need a board, whose intro the tests play to its end first. Time moves only
 * as the tests advance it, and the quiet interval is read back from the HUD to see which delay it
 * is waiting for.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/TextBox.h"
#include "stage/GamePanel.h"
#include "stage/HudLayout.h"
#include "stage/InfoPanel.h"
#include "stage/MarblePanel.h"
#include "stage/TimePanel.h"
#include "stage/TogglePanel.h"

namespace {

using boardtest::quadrantDefinition;

const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};
constexpr int kPlainStage = 12;

class GamePanelTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Stand-ins for the item bar, its toast, the option bar and the board's recommendation.
        GamePanelHooks::itemBar = [] { return named("item bar"); };
        GamePanelHooks::optionBar = [] { return named("option bar"); };
        GamePanelHooks::recommendToast = [] { return named("toast"); };
        // These lambdas capture this and write into the current fixture object. gtest builds a new
        // object for each test, so they have to be installed again in every SetUp.
        GamePanelHooks::layoutItemBar = [this](loom::Node*) { ++itemBarLayouts; };
        GamePanelHooks::recommendItem = [this](loom::Node*, int kind) { highlighted.push_back(kind); };
        GamePanelHooks::unrecommendItem = [this](loom::Node*) { ++unhighlights; };
        GamePanelHooks::bestItem = [this](BoardMain*) {
            // Counts each question, even when the answer leads to no recommendation. That lets a
            // test tell "never asked" from "asked and turned down".
            ++recommendLooks;
            return bestItem;
        };
    }

    static loom::Node* named(const std::string& name) {
        loom::Node* node = loom::Node::create();
        node->setName(name);
        return node;
    }

    // The stage comes first because create() gives null without stage data. The RefPtr keeps the
    // HUD alive after a test takes it out of the scene.
    GamePanel* addHud(int step = 1) {
        makeStage(kPlainStage, quadrantDefinition(kQuadrant), step);
        hud = GamePanel::create();
        if (hud) scene->addChild(hud.get());
        return hud.get();
    }
    // A HUD over a board whose intro is over.
    void playing() {
        addHud();
        addBoard();
        finishIntro();
        // A fatal assertion in a helper leaves only the helper, so a test that calls playing()
        // still runs on after a failure here.
        ASSERT_EQ(board->getBoardState(), BOARD_PAINTING);
    }
    // Looked up afresh on each call, so null means that no recommendation is up at this moment.
    loom::Node* toast() const { return hud->getChildByTag(GamePanel::kRecommendTag); }

    loom::RefPtr<GamePanel> hud;
    int bestItem = 1;
    int recommendLooks = 0;
    int itemBarLayouts = 0;
    int unhighlights = 0;
    std::vector<int> highlighted;
};

TEST_F(GamePanelTest, NeedsTheStageData) {
    GameManager::stageInfo = nullptr;
    EXPECT_EQ(GamePanel::create(), nullptr);
}

TEST_F(GamePanelTest, BuildsEveryPieceInDrawingOrder) {
    addHud();
    ASSERT_NE(hud, nullptr);
    std::vector<std::string> order;
    // Plain nodes from the hooks are told apart by name, the panels by type. The toast is missing
    // from the list because it joins the children only when a recommendation shows.
    for (loom::Node* child : hud->getChildren())
        order.push_back(child->typeName() + (":" + child->getName()));
    EXPECT_EQ(order, (std::vector<std::string>{"Node:item bar", "TogglePanel:", "MarblePanel:", "TimePanel:",
                                               "InfoPanel:", "Node:option bar"}));
    EXPECT_EQ(hud->getMarblePanel()->stage, kPlainStage);
    EXPECT_EQ(hud->getInfoPanel()->getLabel()->getText(), "12 - A");
}

TEST_F(GamePanelTest, GoesOnWithoutTheOptionalPieces) {
    // SetUp has already installed the hooks, so they are cleared before the HUD is built. Sixteen
    // seconds later the delay has run out, yet with no hooks there is no toast and the interval
    // stays at the first delay.
    GamePanelHooks::clear();
    addHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getItemPanel(), nullptr);
    EXPECT_EQ(hud->getOptionPanel(), nullptr);
    addBoard();
    finishIntro();
    coarseSeconds(16);
    EXPECT_EQ(toast(), nullptr);
    EXPECT_EQ(hud->getRecommendInterval(), GamePanel::kRecommendDelay);
}

TEST_F(GamePanelTest, LayoutOnScreens) {
    const struct {
        const char* name;
        int width;
        int height;
        bool banner;
    } cases[] = {
        {"portrait with the banner", 640, 1136, true},
        {"portrait without the banner", 640, 1136, false},
        {"landscape", 1100, 640, true},
        {"wide landscape", 1500, 700, false},
    };
    for (const auto& c : cases) {
        // The screen is set before the HUD is made: nothing calls onResize here, so the places
        // come from creation alone.
        setScreen(c.width, c.height, c.banner);
        addHud();
        HudLayout::Screen screen;
        screen.width = c.width;
        screen.height = c.height;
        screen.landscape = c.height < c.width;
        screen.bottomBanner = c.banner;
        // The expected places come from the same layout function, so this proves that the HUD
        // applies them to the right pieces, not that the numbers are right.
        const HudLayout::Places places = HudLayout::placesFor(screen);
        EXPECT_EQ(hud->getTimePanel()->getPosition(), places.clock) << c.name;
        EXPECT_EQ(hud->getInfoPanel()->getPosition(), places.label) << c.name;
        EXPECT_EQ(hud->getMarblePanel()->getPosition(), places.marbles) << c.name;
        EXPECT_EQ(hud->getTogglePanel()->getPosition(), places.toggle) << c.name;
        EXPECT_EQ(hud->getOptionPanel()->getPosition(), places.optionBar) << c.name;
        EXPECT_EQ(hud->getItemPanel()->getPosition(), places.itemBar) << c.name;
        EXPECT_EQ(hud->getContentSize(), loom::Size2(c.width, c.height)) << c.name;
        hud->removeFromParent();
    }
    // One layout of the item bar for each of the four HUDs built above.
    EXPECT_EQ(itemBarLayouts, 4);
}

TEST_F(GamePanelTest, ResizeLaysOutAgainAndDropsTheRecommendation) {
    playing();
    coarseSeconds(15.25f);
    ASSERT_NE(toast(), nullptr);
    setScreen(1100, 640, true);
    hud->onResize();
    EXPECT_EQ(toast(), nullptr);
    EXPECT_EQ(unhighlights, 2) << "once when entering, once now";
    // The toggle's place for a 1100 x 640 landscape screen, which shows that the pieces moved and
    // not only the toast went away.
    EXPECT_EQ(hud->getTogglePanel()->getPosition(), loom::Vec2(174, 373));
    EXPECT_EQ(hud->getRecommendInterval(), GamePanel::kRecommendDelay);
}

TEST_F(GamePanelTest, LabelFollowsTheStep) {
    addHud();
    // Ending with 1 makes the label go back from the last step to the first, so it can't pass by
    // merely counting up.
    for (int step : {2, 3, 4, 1}) {
        info->step = step;
        hud->onUpdate();
        EXPECT_EQ(hud->getInfoPanel()->getLabel()->getText(), InfoPanel::labelText(kPlainStage, step));
    }
}

TEST_F(GamePanelTest, RecommendsAfterFifteenQuietSecondsThenEverySixty) {
    bestItem = 3;
    playing();
    // Taken after the intro, so that only questions asked during the quiet wait are compared.
    const int looksAtStart = recommendLooks;
    coarseSeconds(14.0f - 1.6f);  // the intro already took its share of the 15 s
    EXPECT_EQ(toast(), nullptr);
    EXPECT_EQ(recommendLooks, looksAtStart);
    // Both waits add up to 13.9 s after the intro; the rest of the 15 s was spent while the intro
    // ran.
    coarseSeconds(1.5f);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->getName(), "toast");
    const loom::Vec2 togglePlace = hud->getTogglePanel()->getPosition();
    EXPECT_EQ(toast()->getPosition(), loom::Vec2(togglePlace.x + 200, togglePlace.y));
    EXPECT_EQ(highlighted, std::vector<int>{3});
    EXPECT_EQ(hud->getRecommendInterval(), GamePanel::kRepeatRecommendDelay);

    coarseSeconds(59);
    EXPECT_EQ(highlighted.size(), 1u);
    // 59 s stayed silent and 60.25 s brings the second highlight, since the delay is 60 s once a
    // recommendation has been shown.
    coarseSeconds(1.25f);
    EXPECT_EQ(highlighted, (std::vector<int>{3, 3}));
    // Six pieces and one toast: the second recommendation replaces the first toast instead of
    // adding to it.
    EXPECT_EQ(hud->getChildrenCount(), 7u) << "one toast at a time";
}

TEST_F(GamePanelTest, BoardChangesAndItemPicksPutTheRecommendationOff) {
    for (const char* event : {"update_board_item", "unitem_recommend"}) {
        // The fixture is shared by both rounds, so the record of the first event must not count in
        // the second.
        highlighted.clear();
        playing();
        coarseSeconds(15);
        ASSERT_NE(toast(), nullptr) << event;
        // Entering the scene also takes a highlight away, so only the difference across the event
        // is meaningful.
        const int unhighlightsBefore = unhighlights;
        send(event);
        EXPECT_EQ(toast(), nullptr) << event;
        EXPECT_EQ(unhighlights, unhighlightsBefore + 1) << event;
        EXPECT_EQ(hud->getRecommendInterval(), GamePanel::kRecommendDelay) << event;
        // Each change starts the quiet fifteen seconds again.
        coarseSeconds(10);
        send(event);
        coarseSeconds(10);
        // Twenty seconds have passed since the first event but only ten since the second, so
        // nothing new is highlighted. The next 5.25 s bring the wait to 15.25 s and the
        // recommendation returns.
        EXPECT_EQ(highlighted.size(), 1u) << event;
        coarseSeconds(5.25f);
        EXPECT_EQ(highlighted.size(), 2u) << event;
        hud->removeFromParent();
        board->removeFromParent();
    }
}

TEST_F(GamePanelTest, NoRecommendationWhenNothingCanBeDone) {
    const struct {
        const char* name;
        bool tutorial;
        int boardState;
        int best;
        // Whether the HUD gets as far as asking for the best item. A tutorial or an unplayable
        // board stops it before that; an unsuitable answer stops it afterwards.
        bool looks;
    } cases[] = {
        {"a tutorial is up", true, BOARD_PAINTING, 1, false},
        {"the board is locked", false, BOARD_LOCKED, 1, false},
        {"the board is not ready", false, BOARD_NOT_READY, 1, false},
        {"nothing to recommend", false, BOARD_PAINTING, 0, true},
        {"an unknown kind", false, BOARD_PAINTING, 9, true},
        {"an item being aimed still counts as play", false, BOARD_ITEM_AIMING, 2, true},
    };
    for (const auto& c : cases) {
        highlighted.clear();
        recommendLooks = 0;
        bestItem = c.best;
        playing();
        // Set only after playing(), which itself requires the board to be in its painting state.
        board->boardState = c.boardState;
        GameConfig::m_IsTutorial = c.tutorial;
        coarseSeconds(15);
        // Kinds 1 to 5 can be shown. 0 and 9 are asked for and then dropped, and the interval
        // stays at the first delay because nothing was shown.
        const bool shows = c.looks && c.best >= 1 && c.best <= 5;
        EXPECT_EQ(recommendLooks > 0, c.looks) << c.name;
        EXPECT_EQ(toast() != nullptr, shows) << c.name;
        EXPECT_EQ(highlighted.size(), shows ? 1u : 0u) << c.name;
        EXPECT_EQ(hud->getRecommendInterval(),
                  shows ? GamePanel::kRepeatRecommendDelay : GamePanel::kRecommendDelay)
            << c.name;
        // The flag is global, so it is put back before the next case builds its HUD.
        GameConfig::m_IsTutorial = false;
        hud->removeFromParent();
        board->removeFromParent();
    }
}

TEST_F(GamePanelTest, WithoutABoardNothingIsAsked) {
    addHud();
    coarseSeconds(16);
    EXPECT_EQ(recommendLooks, 0);
    EXPECT_EQ(toast(), nullptr);
}

}  // namespace
