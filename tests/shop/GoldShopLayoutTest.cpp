/*
 * Checks the arithmetic behind the gold shop: panel sizes, card places, resize goals, the easing
 * curve and the rule that ends a resize. These are plain functions of state, screen size and time,
 * so they run here without a scene. Most results are whole points, and the tables pin down which
 * way fractions are cut.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shop/GoldBuyPopup.h"
#include "shop/GoldShopLayout.h"

namespace {

using Layout = GoldShopLayout;

// Only an expanded panel depends on the screen. Portrait makes it 605 high, and landscape makes it
// as wide as the screen up to 1300, so 1400 gives 1300 and 1137 stays 1137.
TEST(GoldShopLayout, PanelSizeByStateAndScreen) {
    const struct {
        bool expanded;
        bool landscape;
        int screenWidth;
        int width, height;
    } cases[] = {
        {false, false, 640, 660, 325},   {false, true, 1400, 660, 325},  {true, false, 640, 660, 605},
        {true, true, 1400, 1300, 325},   {true, true, 1300, 1300, 325},  {true, true, 1137, 1137, 325},
    };
    for (const auto& c : cases) {
        const Layout::PanelSize size = Layout::panelSize(c.expanded, c.landscape, c.screenWidth);
        EXPECT_EQ(size.width, c.width) << c.expanded << c.landscape << c.screenWidth;
        EXPECT_EQ(size.height, c.height) << c.expanded << c.landscape << c.screenWidth;
    }
}

// The row is not centred on its cards: places run from -210 in steps of 210, so a single card sits
// at the left and only three cards look centred.
TEST(GoldShopLayout, CollapsedRowStartsAtMinus210WhateverItsLength) {
    for (int count : {1, 2, 3, 4}) {
        for (bool landscape : {false, true}) {
            for (int i = 0; i < count; ++i) {
                const Layout::CardPlace place = Layout::cardPlace(false, landscape, 660, i, count);
                EXPECT_EQ(place.x, -210 + 210 * i) << count << " " << i;
                EXPECT_EQ(place.y, 0);
                EXPECT_FLOAT_EQ(place.scale, 1.0f);
            }
        }
    }
}

TEST(GoldShopLayout, ExpandedPortraitIsTwoRowsOfThree) {
    const int xs[] = {-210, 0, 210, -210, 0, 210};
    const int ys[] = {139, 139, 139, -143, -143, -143};
    for (int i = 0; i < 6; ++i) {
        const Layout::CardPlace place = Layout::cardPlace(true, false, 660, i, 6);
        EXPECT_EQ(place.x, xs[i]) << i;
        EXPECT_EQ(place.y, ys[i]) << i;
        EXPECT_FLOAT_EQ(place.scale, 1.0f);
    }
}

// At full width six cards stand 210 apart around the middle, from -525 to 525. A narrower panel
// scales places and cards by width / 1300: at 1137, 315 becomes 275.5 and is cut to 275 on both
// sides. Rounding down instead would give -276 on the left and make the row lopsided.
TEST(GoldShopLayout, ExpandedLandscapeRowShrinksWithANarrowScreen) {
    const struct {
        int panelWidth;
        float scale;
        int xs[6];
    } cases[] = {
        {1300, 1.0f, {-525, -315, -105, 105, 315, 525}},
        // 1137 / 1300 of every place, cut to whole points toward zero.
        {1137, 1137.0f / 1300, {-459, -275, -91, 91, 275, 459}},
        {660, 660.0f / 1300, {-266, -159, -53, 53, 159, 266}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 6; ++i) {
            const Layout::CardPlace place = Layout::cardPlace(true, true, c.panelWidth, i, 6);
            EXPECT_EQ(place.x, c.xs[i]) << c.panelWidth << " " << i;
            EXPECT_EQ(place.y, 0);
            EXPECT_FLOAT_EQ(place.scale, c.scale);
        }
    }
}

// The goal is a height in portrait and a width in landscape, so the same call can mean 605 high or
// 1300 wide. Collapsing returns to 325 or 660.
TEST(GoldShopLayout, ResizeTargets) {
    const struct {
        bool expanding;
        bool landscape;
        int screenWidth;
        int target;
    } cases[] = {
        {true, false, 640, 605}, {false, false, 640, 325}, {true, true, 1400, 1300},
        {true, true, 1137, 1137}, {false, true, 1400, 660},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Layout::resizeTarget(c.expanding, c.landscape, c.screenWidth), c.target)
            << c.expanding << c.landscape << c.screenWidth;
}

// Both move by half the panel height, with the half cut to a whole point: 325 gives 162, so the
// mascot is at -146 - 162 = -308 and the title at 48 + 162 = 210.
TEST(GoldShopLayout, MascotAndTitleFollowThePanelHeight) {
    const struct {
        int height, avatarY, titleY;
    } cases[] = {{325, -308, 210}, {605, -448, 350}, {326, -309, 211}, {0, -146, 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layout::avatarY(c.height), c.avatarY) << c.height;
        EXPECT_EQ(Layout::titleBarY(c.height), c.titleY) << c.height;
    }
}

// Places are measured from the screen's middle and leave 20 points between button and edge. For
// 640 and a width of 60 that is 320 - 30 - 20 = 270. Halves are cut first, so a width of 77 counts
// as 38 and gives 262.
TEST(GoldShopLayout, ButtonsSitInTheScreenCorners) {
    const struct {
        int screenW, screenH, w, h;
        float topX, topY, bottomX, bottomY;
    } cases[] = {
        {640, 1136, 60, 60, 270, 518, 270, -518},
        {640, 1136, 77, 190, 262, 453, 262, -453},
        {1137, 640, 77, 190, 510, 205, 510, -205},
    };
    for (const auto& c : cases) {
        const loom::Vec2 top = Layout::topRightCorner(c.screenW, c.screenH, c.w, c.h);
        const loom::Vec2 bottom = Layout::bottomRightCorner(c.screenW, c.screenH, c.w, c.h);
        EXPECT_EQ(top.x, c.topX);
        EXPECT_EQ(top.y, c.topY);
        EXPECT_EQ(bottom.x, c.bottomX);
        EXPECT_EQ(bottom.y, c.bottomY);
    }
}

// backOut takes time from -1 to 0, while the popup's own forms take it from 0 to 1, so
// easeBackOut(0.5) equals backOut(-0.5).
TEST(GoldShopLayout, BackOutEaseStartsAtNothingOvershootsAndSettlesOnOne) {
    // Worked in double precision the start is a hair above nothing; it moves the panel not at all.
    EXPECT_NEAR(Layout::backOut(-1), 0.0f, 1e-6);
    EXPECT_EQ(Layout::resizeOffset(1000000, 0, 0.6f), 0);
    EXPECT_FLOAT_EQ(Layout::backOut(0), 1.0f);
    float peak = 0;
    // Samples the whole curve: it must pass its goal by 5 to 15 per cent before it settles.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Layout::backOut(-1 + i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    // The popup's stand-alone forms of the same curves.
    EXPECT_NEAR(GoldBuyPopup::easeBackOut(0), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(GoldBuyPopup::easeBackOut(1), 1.0f);
    EXPECT_FLOAT_EQ(GoldBuyPopup::easeBackOut(0.5f), Layout::backOut(-0.5f));
    EXPECT_FLOAT_EQ(GoldBuyPopup::easeBackIn(0), 0.0f);
    EXPECT_FLOAT_EQ(GoldBuyPopup::easeBackIn(1), 1.0f);
    // About -0.088: the inward curve first dips below its start.
    EXPECT_FLOAT_EQ(GoldBuyPopup::easeBackIn(0.5f), static_cast<float>((0.5 * 2.70158 - 1.70158) * 0.25));
}

// A resize ends when the offset is less than 5 points from the goal on either side, or when its
// time is up wherever the offset stands. A change of 4 points or fewer is therefore over on its
// first frame, while one of 5 still has to run.
TEST(GoldShopLayout, ResizeEndsInsideItsWindowOrOnceItsTimeIsUp) {
    const struct {
        const char* name;
        int delta;
        float elapsed;
        bool ends;
    } cases[] = {
        {"first frame of a long resize", 280, 0, false},
        {"first frame, target 4 points away", 4, 0, true},
        {"first frame, target 4 points short", -4, 0, true},
        {"first frame, target 5 points away", 5, 0, false},
        {"half way", 280, 0.3f, false},
        {"at its end", 280, 0.6f, true},
        {"a long frame past its end", 280, 1.0f, true},
        {"no change at all", 0, 0, true},
    };
    for (const auto& c : cases) {
        const int offset = Layout::resizeOffset(c.delta, c.elapsed, Layout::kResizeSeconds);
        EXPECT_EQ(Layout::resizeEnds(c.delta, offset, c.elapsed, Layout::kResizeSeconds), c.ends) << c.name;
    }
    EXPECT_EQ(Layout::resizeOffset(280, 0, 0.6f), 0);
    EXPECT_EQ(Layout::resizeOffset(280, 0.6f, 0.6f), 280);
}

}  // namespace
