/*
 * Checks the wand display that a popup builds with createUserWand: its layout, its texts and the
 * countdown that keeps it current. Each test writes figures into the shared UserInfo, opens a
 * popup, builds the widget and then runs frames or changes the player to see what follows. Figures
 * have to be set before the widget is built, since it shows them at once. Writing a UserInfo field
 * directly tells the popup nothing, so such a change appears only when a later frame looks at it.
 */
#include <gtest/gtest.h>

#include "PopupTestSupport.h"
#include "core/UserInfo.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"

namespace {

// The defaults are a player with full wands, the refill clock at rest (-1) and no membership. The
// case tables fill these fields by position and they are all ints, so reordering them would change
// the cases without a compile error.
struct WandState {
    int brush = 5;
    int brushMax = 5;
    int brushTime = -1;
    int membershipType = 0;
    int membershipLeft = 0;
};

class WandWidgetTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        // UserInfo outlives a single test, so the old instance goes first and the pointer kept
        // here belongs to a fresh one.
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        openScene(SCENE_SPLASH);
    }
    void TearDown() override {
        UserInfo::destroyInstance();
        PopupTest::TearDown();
    }

    void setPlayer(const WandState& state) {
        user->brush = state.brush;
        user->brushMax = state.brushMax;
        user->brushTime = state.brushTime;
        user->membershipType = state.membershipType;
        user->membershipLeftSeconds = state.membershipLeft;
    }
    // The widget's pieces in the order they are added: background, wand, unlimited, timer, count.
    static loom::Node* piece(const BasePopup* popup, std::size_t index) {
        const auto& children = popup->getWandWidget()->getChildren();
        return index < children.size() ? children[index] : nullptr;
    }
    static std::string countText(const BasePopup* popup) {
        auto* count = dynamic_cast<TextBox*>(piece(popup, 4));
        return count ? count->getText() : "<none>";
    }
    // The popup's own per-frame update drives the countdown, so whether it is scheduled tells
    // whether the timer runs.
    static bool counting(const BasePopup* popup) {
        return loom::Director::getInstance()->getScheduler()->hasUpdate(popup);
    }

    UserInfo* user = nullptr;
};

// Each row gives the figures and the expected look. A clock of 100 leaves 1800 - 100 = 1700 s,
// shown as 28:20; a membership of 3725 s reads 01:02:05, while 360000 s, which is 100 hours, is
// shown in days: 360000 / 86400 gives 4 whole ones.
TEST_F(WandWidgetTest, ShowsTheCountAndWhatComesNext) {
    struct WandCase {
        const char* name;
        WandState state;
        std::string timer;
        bool countShown;
        bool unlimitedShown;
        bool counts;
    };
    const WandCase cases[] = {
        {"full wands", {5, 5, -1, 0, 0}, "Full", true, false, false},
        {"full at a raised maximum", {6, 6, -1, 0, 0}, "Full", true, false, false},
        {"above the maximum", {7, 5, -1, 0, 0}, "Full", true, false, false},
        {"refilling", {2, 5, 100, 0, 0}, "28:20", true, false, true},
        {"last second of the period", {0, 5, 1799, 0, 0}, "00:01", true, false, true},
        {"a wand missing before the clock started", {4, 5, -1, 0, 0}, "30:00", true, false, true},
        {"a clock past the period", {3, 5, 1810, 0, 0}, "00:00", true, false, true},
        {"unlimited", {5, 5, -1, 1, 3725}, "01:02:05", false, true, true},
        {"unlimited for days", {2, 5, 10, 3, 360000}, "Day 4", false, true, true},
        {"no membership type", {5, 5, -1, -1, 10}, "Full", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPlayer(c.state);
        ProbePopup* popup = show(TWEEN_DROP);
        popup->createUserWand();
        loom::Node* widget = popup->getWandWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getParent(), popup) << "outside the content: it neither slides nor shrinks";
        // Placed from the top edge: 37 below the top of a screen 1100 high.
        EXPECT_EQ(widget->getPosition(), loom::Vec2(111, 1100 - 37));
        EXPECT_EQ(widget->getContentSize(), loom::Size2(200, 56)) << "the background's size";
        // Stops the test here if a piece is missing, because the lines below use the pieces
        // without a null check.
        ASSERT_EQ(widget->getChildrenCount(), 5u);
        EXPECT_EQ(piece(popup, 1)->getPositionX(), -79);
        EXPECT_TRUE(piece(popup, 1)->isVisible());
        EXPECT_EQ(piece(popup, 2)->isVisible(), c.unlimitedShown);
        ASSERT_NE(popup->getWandTimerText(), nullptr);
        EXPECT_EQ(popup->getWandTimerText()->getText(), c.timer);
        EXPECT_EQ(popup->getWandTimerText()->getPosition(), loom::Vec2(-2, -2));
        EXPECT_EQ(popup->getWandTimerText()->getBoxWidth(), 75);
        // The count's text is right even under unlimited play, where the piece itself is hidden.
        EXPECT_EQ(countText(popup), std::to_string(c.state.brush));
        EXPECT_EQ(piece(popup, 4)->isVisible(), c.countShown);
        EXPECT_EQ(piece(popup, 4)->getPosition(), loom::Vec2(-79, -2));
        EXPECT_EQ(counting(popup), c.counts);
        // Clears the popup away so that the next row starts with its own.
        manager->removeAllPopup();
    }
}

// 29 frames fall just short of half a second and 31 go past it; the second refresh likewise comes
// between frames 59 and 62. The clock is moved by hand, so the text can change only through a
// refresh.
TEST_F(WandWidgetTest, CountdownRefreshesTwiceASecond) {
    setPlayer({2, 5, 100, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    user->brushTime = 101;
    frames(29);
    EXPECT_EQ(popup->getWandTimerText()->getText(), "28:20") << "not before half a second";
    frames(2);
    EXPECT_EQ(popup->getWandTimerText()->getText(), "28:19");
    user->brushTime = 102;
    frames(28);
    EXPECT_EQ(popup->getWandTimerText()->getText(), "28:19");
    frames(3);
    EXPECT_EQ(popup->getWandTimerText()->getText(), "28:18");
}

TEST_F(WandWidgetTest, FullWandsAfterARefreshShowFull) {
    setPlayer({4, 5, 1700, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    // Set directly, not through setUserBrush, so it is the half-second refresh that has to notice
    // the full count, whatever the clock still says.
    user->brush = 5;
    frames(31);
    EXPECT_EQ(popup->getWandTimerText()->getText(), "Full");
}

// A clock that reaches 1800 ends the period and makes the popup build a new widget, once for each
// time it gets there.
TEST_F(WandWidgetTest, RebuiltOnceWhenAWandComesBack) {
    setPlayer({2, 5, 1799, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    // Holding a reference keeps the replaced widget alive, so its parent can still be asked for
    // and its address can't be reused by the new one.
    loom::RefPtr<loom::Node> first = popup->getWandWidget();
    user->brushTime = 1800;
    user->brush = 3;
    frames(1);
    loom::RefPtr<loom::Node> second = popup->getWandWidget();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr) << "the old widget is gone";
    EXPECT_EQ(countText(popup), "3");
    frames(10);
    EXPECT_EQ(popup->getWandWidget(), second.get())
        << "not rebuilt again while the clock still shows the wand";
    // One frame has to see the clock below the period, or the second 1800 would look like the same
    // wand still being reported.
    user->brushTime = 0;
    frames(1);
    user->brushTime = 1800;
    frames(1);
    EXPECT_NE(popup->getWandWidget(), second.get()) << "the next wand rebuilds it again";
}

TEST_F(WandWidgetTest, AChangeOfThePlayersWandsShowsAtOnce) {
    setPlayer({2, 5, 100, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    // Unlike a direct write to the field, this call updates the widget without a frame being run.
    user->setUserBrush(3);
    EXPECT_EQ(countText(popup), "3") << "not only when the widget was built";
    user->setUserBrush(5);
    EXPECT_EQ(countText(popup), "5");
    EXPECT_EQ(popup->getWandTimerText()->getText(), "Full");
    EXPECT_FALSE(counting(popup));
}

TEST_F(WandWidgetTest, BuiltAgainReplacesTheOldWidget) {
    setPlayer({5, 5, -1, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    popup->createUserWand();
    int widgets = 0;
    // The widget is recognised by its five pieces; a second one left among the popup's children
    // would make the count 2.
    for (loom::Node* child : popup->getChildren()) widgets += child->getChildrenCount() == 5 ? 1 : 0;
    EXPECT_EQ(widgets, 1);
}

TEST_F(WandWidgetTest, FollowsAScreenSizeChange) {
    setPlayer({5, 5, -1, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    config->setContentSize(1137, 640);
    // The new size alone moves nothing here; the event tells the popup to place the widget again,
    // at 640 - 37 = 603 with x unchanged.
    dispatcher()->dispatchCustomEvent("update_resize");
    EXPECT_EQ(popup->getWandWidget()->getPosition(), loom::Vec2(111, 640 - 37));
}

TEST_F(WandWidgetTest, ClosingStopsTheCountdown) {
    setPlayer({2, 5, 100, 0, 0});
    ProbePopup* popup = show(TWEEN_NONE);
    popup->createUserWand();
    // Makes sure that the countdown was running, so that the check after closing proves something.
    ASSERT_TRUE(counting(popup));
    popup->onClose();
    EXPECT_FALSE(counting(popup));
}

}  // namespace
