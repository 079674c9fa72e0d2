/*
 * Drives the tray of marbles with "update_paint" events, as painting a wrong cell or buying more
 * would. The panel keeps the count, plays the breaking of a marble and announces "extra_paint"
 * when one is left and "out_of_paint" when none is. Counts change with the event itself, while the
 * pictures need time to pass, so only the tests that look at broken marbles wait.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/SpriteAnimation.h"
#include "stage/MarblePanel.h"

namespace {

class MarblePanelTest : public hudtest::HudFixture {
protected:
    MarblePanel* addPanel(int stage) {
        panel = MarblePanel::create(stage);
        if (panel) scene->addChild(panel.get());
        return panel.get();
    }
    void wrongCells(int count) {
        for (int i = 0; i < count; ++i) send("update_paint", -1);
    }
    // A marble that played its pass stays on the last frame of the sheet.
    bool isBroken(int index) const { return panel->marbles[index]->getFrameRect().origin.x > 0; }

    loom::RefPtr<MarblePanel> panel;
};

// The marbles stand 49 apart, from -96 to 100. At a width of 45 that leaves a gap of 4 between
// neighbours.
TEST_F(MarblePanelTest, TrayHoldsFiveWholeMarblesInARow) {
    addPanel(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->count, 5);
    ASSERT_EQ(panel->marbles.size(), 5u);
    const float expectedX[] = {-96, -47, 2, 51, 100};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panel->marbles[i]->getPosition(), loom::Vec2(expectedX[i], 0)) << i;
        EXPECT_EQ(panel->marbles[i]->getContentSize(), loom::Size2(45, 56)) << i;
        EXPECT_FALSE(isBroken(i)) << i;
    }
}

TEST_F(MarblePanelTest, WrongCellsByStage) {
    const struct {
        const char* name;
        int stage;
        int wrongCells;
        int expectedCount;
        int extraPaint;
        int outOfPaint;
    } cases[] = {
        {"stage 1 never loses a marble", 1, 5, 5, 0, 0},
        {"stage 2, three wrong cells", 2, 3, 2, 0, 0},
        {"stage 2, the fourth leaves one marble", 2, 4, 1, 1, 0},
        {"stage 2, the fifth empties the tray", 2, 5, 0, 1, 1},
        {"late wrong cells change nothing more", 2, 8, 0, 1, 1},
        {"the last stage", 700, 5, 0, 1, 1},
    };
    for (const auto& c : cases) {
        log.clear();
        addPanel(c.stage);
        wrongCells(c.wrongCells);
        EXPECT_EQ(panel->count, c.expectedCount) << c.name;
        EXPECT_EQ(log.count("extra_paint"), c.extraPaint) << c.name;
        EXPECT_EQ(log.count("out_of_paint"), c.outOfPaint) << c.name;
        // A panel still on the scene would go on hearing the events and answer those of the next
        // row as well.
        panel->removeFromParent();
    }
}

TEST_F(MarblePanelTest, BrokenMarblesStayBrokenFromTheRight) {
    addPanel(2);
    wrongCells(2);
    seconds(1);
    // The highest index breaks first: two wrong cells take marbles 4 and 3. After a second both
    // passes are over and rest on their last frame.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(isBroken(i), i >= 3) << i;
    EXPECT_FALSE(panel->marbles[4]->isAnimating());
}

TEST_F(MarblePanelTest, ThreeBoughtAtNoneLeftShowWholeAndPlayGoesOn) {
    addPanel(2);
    wrongCells(5);
    seconds(1);
    ASSERT_EQ(log.count("out_of_paint"), 1);
    send("update_paint", 3);
    EXPECT_EQ(panel->count, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(isBroken(i), i >= 3) << i;
    EXPECT_EQ(log.count("out_of_paint"), 1);

    // The new stock runs out the same way.
    wrongCells(2);
    EXPECT_EQ(log.count("extra_paint"), 2);
    EXPECT_EQ(log.count("out_of_paint"), 1);
    wrongCells(1);
    EXPECT_EQ(panel->count, 0);
    EXPECT_EQ(log.count("out_of_paint"), 2);
}

TEST_F(MarblePanelTest, ARefillWhileAMarbleBreaksShowsItWhole) {
    addPanel(2);
    wrongCells(5);
    // Two frames leave the last marble in the middle of breaking. The second after the refill
    // gives a pass that was not stopped time to reach its broken frame.
    frames(2);
    send("update_paint", 3);
    seconds(1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(isBroken(i)) << i;
}

// None of these amounts is a change the tray knows, and an event without data must not be read as
// one.
TEST_F(MarblePanelTest, OtherPaymentsAndMissingPayloadsAreIgnored) {
    addPanel(2);
    for (int change : {-3, -2, 0, 2, 5}) send("update_paint", change);
    send("update_paint");
    EXPECT_EQ(panel->count, 5);
    EXPECT_EQ(log.count("extra_paint") + log.count("out_of_paint"), 0);
}

TEST_F(MarblePanelTest, HearsNothingOffTheScreen) {
    MarblePanel* alone = MarblePanel::create(2);
    ASSERT_NE(alone, nullptr);
    // Holds the panel while it has no parent, before it is added and after it is removed.
    loom::RefPtr<MarblePanel> keep(alone);
    wrongCells(2);
    EXPECT_EQ(alone->count, 5);
    scene->addChild(alone);
    // Events sent while the panel was off the scene are lost, not made up for: the count goes from
    // 5 to 4.
    wrongCells(1);
    EXPECT_EQ(alone->count, 4);
    alone->removeFromParent();
    wrongCells(1);
    EXPECT_EQ(alone->count, 4);
}

}  // namespace
