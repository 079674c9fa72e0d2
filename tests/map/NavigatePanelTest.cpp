/*
 * Drives the map's navigation drawer from outside: a test sets up a player, opens the map, taps
 * tabs or sends events, lets time pass and then reads the drawer's fields. NavigatePanelTest adds
 * lookups for tab, page and position to the shared PanelTest fixture. Opening and closing are
 * checked in two stages, since isOpen changes with the request while the position, and on closing
 * the dim layer too, settle when the slide of 0.3 s ends. Waits adding up to 0.35 s or more
 * therefore stand for a finished slide, shorter ones for a point inside it. The last test checks
 * NavigateRules as plain functions, without a map.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/ButtonGroup.h"
#include "map/NavigateContent.h"
#include "map/NavigateRules.h"

namespace {

using maptest::PanelTest;
using maptest::picturePath;

// The drawer on a 1100 x 640 landscape map: it rests closed at x 1010 and open at x 460.
class NavigatePanelTest : public PanelTest {
protected:
    // Both values follow from the map width: 1100 - 90 = 1010 closed and 1100 - 640 = 460 open, so
    // a full slide covers 550.
    static constexpr float kClosedX = 1010;
    static constexpr float kOpenX = 460;

    // The player and the records have to be in place before openMap(), and the map has to be open
    // before the helpers below can reach drawer(). Tests that loop over cases call this once per
    // case, so each case starts with a closed drawer.
    NavigatePanel* openMapWithDrawer() {
        playerAt(25, 3);
        for (int stage = 1; stage <= 25; ++stage) addRecord(stage, 3);
        openMap();
        return drawer();
    }
    // A cleared pot on screen left of the open drawer, 0 when none.
    int potLeftOfTheDrawer() const {
        // Pots count from 1 and the first null ends the search, which leaves 0 free to mean that
        // no pot fits.
        for (int index = 1; pot(index); ++index) {
            const float x = worldCentre(pot(index)->button.get()).x;
            // The centre must lie between x 60 and 360, at least 100 clear of the open drawer's
            // edge at 460, and the stage must be one that openMapWithDrawer() recorded.
            if (x > 60 && x < kOpenX - 100 && pot(index)->stage <= 25) return index;
        }
        return 0;
    }
    SelectButton* tab(int index) const {
        NavigatePanel* panel = drawer();
        if (!panel || !panel->tabGroup) return nullptr;
        const auto& buttons = panel->tabGroup->getButtons();
        // Tabs count from 1, as currentTab does, so tab 2 is buttons[1]. An index of 0 or one past
        // the last button gives null instead of reading outside the list.
        return index >= 1 && index <= static_cast<int>(buttons.size()) ? buttons[index - 1].get() : nullptr;
    }
    // Waits out the click guard first, so that a tap soon after an earlier one still counts. Tests
    // that tap in the middle of a slide call tapNode() directly instead.
    void tapTab(int index) {
        afterGuard();
        tapNode(tab(index));
    }
    // Reads the inner drawer node, because that is what slides while the panel itself stays at (0,
    // 0). The map must be open, as drawer() is not checked for null here.
    float drawerX() const { return drawer()->drawer->getPositionX(); }
    loom::Node* page() const {
        NavigatePanel* panel = drawer();
        return panel && !panel->contentNode->getChildren().empty() ? panel->contentNode->getChildren()[0]
                                                                   : nullptr;
    }
    // The map page is recognised by its class and the other pages by their node name. An empty
    // string means that the drawer holds no page.
    std::string pageName() const {
        loom::Node* shown = page();
        if (!shown) return "";
        if (dynamic_cast<NavigateContent*>(shown)) return "map_page";
        return shown->getName();
    }
    bool dimmed() const { return drawer()->dimLayer->isVisible(); }
    std::string title() const { return text(drawer()->titleLabel.get()); }
};

TEST_F(NavigatePanelTest, BuildsTheDrawerClosedAlongTheRightEdge) {
    NavigatePanel* panel = openMapWithDrawer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), loom::Vec2(0, 0));
    EXPECT_FALSE(panel->isOpen);
    // -1 stands for no tab, while the tabs themselves are 1 to 3.
    EXPECT_EQ(panel->currentTab, -1);
    ASSERT_NE(panel->dimLayer, nullptr);
    EXPECT_FALSE(panel->dimLayer->isVisible());
    EXPECT_EQ(panel->dimLayer->getContentSize(), loom::Size2(1100, 640));
    EXPECT_EQ(panel->dimLayer->getColor(), loom::Rgb8(0, 0, 0));
    // 102 of 255 is an opacity of 40 percent.
    EXPECT_EQ(panel->dimLayer->getOpacity(), 102);
    // The drawer node sits at the top edge, y 640, so its parts hang below it with negative y
    // values.
    EXPECT_EQ(panel->drawer->getPosition(), loom::Vec2(kClosedX, 640));
    ASSERT_NE(panel->background, nullptr);
    // The background starts 89 into the drawer and is 551 wide, which adds up to the 640 that the
    // open drawer covers. Closed, its left edge is at 1010 + 89 = 1099, so just 1 of the map's
    // 1100 remains over it.
    EXPECT_EQ(panel->background->getPosition(), loom::Vec2(89, 0));
    EXPECT_EQ(panel->background->getAnchorPoint(), loom::Vec2(0, 1));
    EXPECT_EQ(panel->background->getContentSize(), loom::Size2(551, 680));
    EXPECT_TRUE(panel->background->isVisible());
    EXPECT_EQ(title(), english("popup_title_map"));
    EXPECT_EQ(panel->titleLabel->getPosition(), loom::Vec2(384, -65));
    EXPECT_EQ(panel->contentNode->getPosition(), loom::Vec2(0, -25));
    EXPECT_TRUE(panel->contentNode->getChildren().empty());
    EXPECT_EQ(panel->tabGroup->getPosition(), loom::Vec2(67, -58));

    const char* pictures[][2] = {
        {"images/navigate/tab_map.png", "images/navigate/tab_map_select.png"},
        {"images/navigate/tab_message.png", "images/navigate/tab_message_select.png"},
        {"images/navigate/tab_rank.png", "images/navigate/tab_rank_select.png"},
    };
    ASSERT_EQ(panel->tabGroup->getButtons().size(), 3u);
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(picturePath(tab(index)->getSheet()), pictures[index - 1][0]);
        EXPECT_EQ(picturePath(tab(index)->getSelectedSheet()), pictures[index - 1][1]);
        EXPECT_FALSE(tab(index)->isSelected());
    }
    ASSERT_NE(panel->inboxBadge, nullptr);
    // The badge is a child of the message tab, so its position is relative to that tab and it
    // travels along with the drawer.
    EXPECT_EQ(panel->inboxBadge->getParent(), tab(2));
    EXPECT_EQ(panel->inboxBadge->getPosition(), loom::Vec2(-30, -18));
}

TEST_F(NavigatePanelTest, TheMapTabSlidesTheDrawerInWithTheEpisodeListAndAgainOut) {
    openMapWithDrawer();
    tapTab(1);
    NavigatePanel* panel = drawer();
    EXPECT_TRUE(panel->isOpen);
    EXPECT_TRUE(dimmed());
    EXPECT_EQ(pageName(), "map_page");
    EXPECT_EQ(title(), english("popup_title_map"));
    EXPECT_TRUE(tab(1)->isSelected());
    // Half of the 0.3 s slide has passed, so the drawer must be strictly between its two ends. The
    // next wait brings the total to 0.35 s, past the end.
    seconds(0.15);
    EXPECT_LT(drawerX(), kClosedX);
    EXPECT_GT(drawerX(), kOpenX);
    seconds(0.2);
    EXPECT_EQ(drawerX(), kOpenX);

    // A second tap on the open tab is a request to close. The state and the selection change at
    // once, while the page and the dimming last until the slide is over.
    tapTab(1);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(tab(1)->isSelected());
    EXPECT_EQ(panel->currentTab, -1);
    // The list stays while the drawer slides out.
    EXPECT_EQ(pageName(), "map_page");
    EXPECT_TRUE(dimmed());
    seconds(0.35);
    EXPECT_EQ(drawerX(), kClosedX);
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(dimmed());
}

TEST_F(NavigatePanelTest, AnotherTabSwitchesThePageWithoutASlide) {
    struct SwitchCase {
        int first;
        int then;
        const char* page;
        const char* titleKey;
    };
    const SwitchCase cases[] = {
        {1, 2, "inbox_page", "popup_title_messages"},
        {1, 3, "rank_page", "popup_title_ranking"},
        {3, 1, "map_page", "popup_title_map"},
        {2, 3, "rank_page", "popup_title_ranking"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.then);
        openMapWithDrawer();
        tapTab(c.first);
        // The first slide has to be finished here, or the isSliding() check after the second tap
        // would see that slide and not a new one.
        seconds(0.4);
        ASSERT_EQ(drawerX(), kOpenX);
        tapTab(c.then);
        EXPECT_FALSE(drawer()->isSliding());
        EXPECT_TRUE(drawer()->isOpen);
        EXPECT_EQ(drawerX(), kOpenX);
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(title(), english(c.titleKey));
        EXPECT_EQ(drawer()->currentTab, c.then);
        // A single child shows that the new page replaced the old one and was not added on top of
        // it.
        EXPECT_EQ(drawer()->contentNode->getChildren().size(), 1u);
    }
}

TEST_F(NavigatePanelTest, TapsDuringASlideStartNoSecondSlide) {
    // The field after is the delay between the two taps. 0.05 s will do for another tab, because
    // the guard belongs to each tab. The same tab needs more than 0.2 s to get past its guard and
    // less than 0.3 s to still hit the slide, hence 0.22 s.
    struct DuringCase {
        const char* name;
        int second;
        double after;
        bool staysSelected;
        const char* page;
    };
    // A tab ignores a second click within 0.2 s of its first; the slide takes 0.3 s.
    const DuringCase cases[] = {
        {"another tab", 2, 0.05, true, "inbox_page"},
        // The same tab only lets go of its selection; the drawer still opens.
        {"the same tab", 1, 0.22, false, "map_page"},
    };
    for (const DuringCase& c : cases) {
        SCOPED_TRACE(c.name);
        openMapWithDrawer();
        tapTab(1);
        seconds(c.after);
        ASSERT_TRUE(drawer()->isSliding());
        // tapNode() is used without afterGuard(), so that the tap falls at exactly the delay the
        // case asks for.
        tapNode(tab(c.second));
        ASSERT_TRUE(drawer()->isSliding());
        EXPECT_TRUE(drawer()->isOpen);
        EXPECT_EQ(tab(c.second)->isSelected(), c.staysSelected);
        EXPECT_EQ(pageName(), c.page);
        // One slide, ending where it was going.
        seconds(0.3 - c.after);
        EXPECT_EQ(drawerX(), kOpenX);
        EXPECT_FALSE(drawer()->isSliding());
        // A further second would reveal a slide that had been queued to run after the first.
        seconds(1);
        EXPECT_EQ(drawerX(), kOpenX);
        EXPECT_TRUE(dimmed());
    }
}

TEST_F(NavigatePanelTest, ATabChosenWhileTheDrawerClosesOpensItWithItsPageNextTime) {
    openMapWithDrawer();
    tapTab(1);
    seconds(0.4);
    tapTab(1);
    seconds(0.05);
    ASSERT_TRUE(drawer()->isSliding());
    // This tap lands 0.05 s into the closing slide. It must neither turn the drawer round nor
    // leave anything selected once it is shut.
    tapNode(tab(2));
    seconds(0.4);
    ASSERT_EQ(drawerX(), kClosedX);
    EXPECT_FALSE(dimmed());
    EXPECT_EQ(page(), nullptr);
    // A shut drawer keeps no tab selected.
    EXPECT_FALSE(tab(2)->isSelected());
    // If tab 2 had stayed selected or current, this tap could count as a second one and close the
    // drawer instead of opening it.
    tapTab(2);
    seconds(0.4);
    EXPECT_EQ(drawerX(), kOpenX);
    EXPECT_EQ(pageName(), "inbox_page");
}

TEST_F(NavigatePanelTest, ATapBesideTheOpenDrawerClosesItAndReachesNothingOnTheMap) {
    openMapWithDrawer();
    tapTab(1);
    seconds(0.4);
    const int beside = potLeftOfTheDrawer();
    ASSERT_GT(beside, 0);
    // The point is taken from a pot that would react to a tap, so an empty opened list proves that
    // the drawer kept the touch from the map.
    const loom::Vec2 potPoint = worldCentre(pot(beside)->button.get());
    afterGuard();
    input()->tap(potPoint);
    frames(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(drawer()->isOpen);
    // The page is already gone after one frame here, whereas closing by the tab keeps it until the
    // slide has ended.
    EXPECT_EQ(page(), nullptr);
    seconds(0.4);
    EXPECT_EQ(drawerX(), kClosedX);
    EXPECT_FALSE(dimmed());
    // Closed, the map takes its taps again.
    afterGuard();
    tapPot(beside);
    frames(1);
    EXPECT_EQ(openedOf("stage_start").size(), 1u);
}

TEST_F(NavigatePanelTest, ATapOnTheOpenDrawerItselfKeepsItOpen) {
    openMapWithDrawer();
    tapTab(2);
    seconds(0.4);
    // On the drawer's background, away from its tabs and page.
    input()->tap(loom::Vec2(1000, 100));
    frames(1);
    EXPECT_TRUE(drawer()->isOpen);
    seconds(0.4);
    EXPECT_EQ(drawerX(), kOpenX);
}

TEST_F(NavigatePanelTest, OnlyATouchThatBeganBesideTheDrawerClosesIt) {
    openMapWithDrawer();
    // A first tap beside the open drawer closes it.
    tapTab(2);
    seconds(0.4);
    afterGuard();
    // This also proves that (200, 300) is a point that closes the drawer, which gives the drag
    // below its meaning: it ends at the same point and differs in where it began.
    input()->tap(loom::Vec2(200, 300));
    seconds(0.4);
    ASSERT_FALSE(drawer()->isOpen);

    // Open again, a drag that starts on the drawer and ends beside it leaves it open.
    tapTab(2);
    seconds(0.4);
    ASSERT_TRUE(drawer()->isOpen);
    input()->began(1, loom::Vec2(1000, 100));
    frames(2);
    input()->moved(1, loom::Vec2(200, 300));
    frames(2);
    input()->ended(1, loom::Vec2(200, 300));
    frames(1);
    EXPECT_TRUE(drawer()->isOpen);
    seconds(0.4);
    EXPECT_EQ(drawerX(), kOpenX);
}

TEST_F(NavigatePanelTest, CloseNavigateSlidesTheDrawerOut) {
    openMapWithDrawer();
    tapTab(2);
    seconds(0.4);
    // The event takes the same course as a second tap on the tab: state and selection drop at
    // once, and position, page and dimming follow with the slide.
    dispatcher()->dispatchCustomEvent("close_navigate", nullptr);
    EXPECT_FALSE(drawer()->isOpen);
    EXPECT_FALSE(tab(2)->isSelected());
    seconds(0.4);
    EXPECT_EQ(drawerX(), kClosedX);
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(dimmed());
}

TEST_F(NavigatePanelTest, TheInboxBadgeShowsTheCountAndGrowsWithIt) {
    struct BadgeCase {
        int entries;
        float width;  // 0: no badge
    };
    // The width goes in steps at 10 and 100: up to 10 entries give 29, 11 to 100 give 39 and
    // anything above gives 49, as 101 and 4000 show. Zero and negative counts draw no badge.
    const BadgeCase cases[] = {{0, 0},   {-3, 0},   {1, 29},   {10, 29},
                               {11, 39}, {100, 39}, {101, 49}, {4000, 49}};
    openMapWithDrawer();
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.entries);
        player()->inboxCount = c.entries;
        // The event makes the badge read inboxCount again. The result is checked straight away,
        // without a frame in between.
        dispatcher()->dispatchCustomEvent("update_inbox_count", nullptr);
        loom::Node* badge = drawer()->inboxBadge.get();
        if (c.width == 0) {
            EXPECT_TRUE(badge->getChildren().empty());
            continue;
        }
        const auto plates = childrenOf<loom::NineSliceSprite>(badge);
        const auto counts = childrenOf<TextBox>(badge);
        // One drawer serves all the cases, so exactly one plate and one text also prove that each
        // update clears the badge before drawing.
        ASSERT_EQ(plates.size(), 1u);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(picturePath(plates[0]), "images/navigate/cbg_count.png");
        EXPECT_EQ(plates[0]->getContentSize(), loom::Size2(c.width, 29));
        EXPECT_EQ(text(counts[0]), std::to_string(c.entries));
        EXPECT_EQ(counts[0]->getBoxWidth(), 40);
    }
}

TEST_F(NavigatePanelTest, TheBadgeIsDrawnWhenTheDrawerIsBuilt) {
    playerAt(25, 3);
    // The count is set before openMap() and no event is sent, so the plate can come from the
    // building of the drawer alone. 12 entries fall in the middle step, 39 wide.
    player()->inboxCount = 12;
    openMap();
    const auto plates = childrenOf<loom::NineSliceSprite>(drawer()->inboxBadge.get());
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0]->getContentSize().width, 39);
}

TEST_F(NavigatePanelTest, ASizeChangeClosesTheDrawerAndLaysItOutAgain) {
    struct ResizeCase {
        const char* name;
        int width;
        int height;
        float closedX;
        loom::Size2 background;
        bool backgroundShownClosed;
    };
    // closedX is again the width less 90: 1280 gives 1190 and 720 gives 630. The background is 40
    // taller than the landscape map, 720 + 40 = 760, but exactly as tall as the portrait one,
    // where it is also hidden while the drawer is closed.
    const ResizeCase cases[] = {
        {"wider landscape", 1280, 720, 1190, loom::Size2(551, 760), true},
        {"portrait", 720, 1280, 630, loom::Size2(551, 1280), false},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its own size in the shared config, so the landscape size is put
        // back before the map opens.
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        openMapWithDrawer();
        tapTab(1);
        // Mid-slide: the new size takes over from the slide.
        seconds(0.1);
        config->setContentSize(c.width, c.height);
        map()->onResize();
        NavigatePanel* panel = drawer();
        EXPECT_FALSE(panel->isOpen);
        EXPECT_EQ(panel->dimLayer->getContentSize(), loom::Size2(c.width, c.height));
        EXPECT_EQ(panel->background->getContentSize(), c.background);
        // Longer than a whole slide, so a leftover of the interrupted one would have moved the
        // drawer away from its new closed position by now.
        seconds(0.5);
        EXPECT_EQ(panel->drawer->getPosition(), loom::Vec2(c.closedX, c.height));
        EXPECT_EQ(page(), nullptr);
        EXPECT_FALSE(dimmed());
        EXPECT_EQ(panel->background->isVisible(), c.backgroundShownClosed);
        // It opens at the new size.
        tapTab(1);
        // In portrait the background has to appear with the tap, before the slide has brought the
        // drawer in.
        EXPECT_TRUE(panel->background->isVisible());
        seconds(0.4);
        // The open position moves with the width too: 1280 - 640 = 640 and 720 - 640 = 80.
        EXPECT_EQ(drawerX(), c.width - 640);
    }
}

TEST(NavigateRulesTable, WhetherARequestLeavesTheDrawerOpen) {
    struct OpenCase {
        int tab;
        int currentTab;
        bool isOpen;
        bool open;
    };
    // Tab 0 asks for closing whatever the state. The current tab toggles, so {1, 1, true} closes
    // and {1, 1, false} opens, and a different tab leaves the drawer open, as {2, 1, true} does.
    const OpenCase cases[] = {
        {0, 1, true, false}, {0, 0, false, false}, {0, -1, true, false}, {1, -1, false, true},
        {1, 1, true, false}, {1, 1, false, true},  {2, 1, true, true},   {3, 0, false, true},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(NavigateRules::openAfter(c.tab, c.currentTab, c.isOpen), c.open)
            << c.tab << " " << c.currentTab << " " << c.isOpen;
    EXPECT_EQ(NavigateRules::openX(1100, 0), 460);
    EXPECT_EQ(NavigateRules::closedX(1100, 0), 1010);
    // The second argument shifts the drawer further left: 1100 - 640 - 20 = 440.
    EXPECT_EQ(NavigateRules::openX(1100, 20), 440);
}

}  // namespace
