/*
 * Checks the panel that holds the two mode buttons and the pause button by tapping them on a
 * scene. What a tap sends is read from the event log, as mode_change with a number or pause with
 * its marker, and GameManager shows whether the pause card came up. Layout is read back from node
 * positions in both screen orientations.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "stage/TogglePanel.h"

namespace {

class TogglePanelTest : public hudtest::HudFixture {
protected:
    TogglePanel* addToggle() {
        toggle = TogglePanel::create();
        if (!toggle) return nullptr;
        toggle->setPosition(320, 300);
        scene->addChild(toggle.get());
        return toggle.get();
    }
    // The index is not checked, so it must be 0 or 1, and the panel must already exist. The
    // returned pointer does not own the button.
    SelectButton* modeButton(int index) const { return toggle->getModeGroup()->getButtons()[index].get(); }

    loom::RefPtr<TogglePanel> toggle;
};

TEST_F(TogglePanelTest, StartsOnFillWithoutSayingSo) {
    addToggle();
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->getModeGroup()->getButtons().size(), 2u);
    EXPECT_EQ(toggle->getModeGroup()->getSelectIndex(), 0);
    EXPECT_TRUE(modeButton(0)->isSelected());
    EXPECT_FALSE(modeButton(1)->isSelected());
    // Gives a notice sent on entering or on a later frame the time to appear before the log is
    // checked.
    frames(2);
    EXPECT_EQ(log.count("mode_change"), 0);
}

TEST_F(TogglePanelTest, EachChoiceTellsTheMode) {
    addToggle();
    tapNode(modeButton(1));
    tapNode(modeButton(1));
    tapNode(modeButton(0));
    // The number sent is the button's index plus one. Tapping the button already selected sends
    // its mode again, hence the two 2s.
    EXPECT_EQ(log.values("mode_change"), (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(modeButton(0)->isSelected());
}

TEST_F(TogglePanelTest, PauseButtonRaisesPauseWithItsMarkerAndShowsThePauseCard) {
    addToggle();
    tapNode(toggle->getPauseButton());
    EXPECT_EQ(log.values("pause"), std::vector<int>{1});
    EXPECT_EQ(log.count("mode_change"), 0);
    loom::Node* card = newestPopup();
    ASSERT_NE(card, nullptr);
    EXPECT_STREQ(card->typeName(), "StagePause");
    EXPECT_EQ(card->getLocalZOrder(), GameManager::kPopupOrder);

    // The card stands over the button: a second tap does not pause again.
    tapNode(toggle->getPauseButton());
    EXPECT_EQ(log.count("pause"), 1);
    EXPECT_EQ(GameManager::getInstance()->getPopupTags().size(), 1u);
}

TEST_F(TogglePanelTest, LayoutFollowsTheScreen) {
    // The group and the pause button stand at mirrored distances from the middle, 110 in landscape
    // and 140 in portrait. The last column is therefore the group position of the other
    // orientation.
    const struct {
        const char* name;
        int width;
        int height;
        float groupX;
        float secondButtonX;
        float pauseX;
        float turnedGroupX;
    } cases[] = {
        {"landscape", 1100, 640, -110, 102, 110, -140},
        {"portrait", 640, 1136, -140, 132, 140, -110},
    };
    for (const auto& c : cases) {
        setScreen(c.width, c.height, true);
        addToggle();
        EXPECT_EQ(toggle->getModeGroup()->getPositionX(), c.groupX) << c.name;
        EXPECT_EQ(modeButton(1)->getPositionX(), c.secondButtonX) << c.name;
        EXPECT_EQ(toggle->getPauseButton()->getPositionX(), c.pauseX) << c.name;
        // Turning the screen lays it out again.
        setScreen(c.height, c.width, true);
        // The new size must be set before this call, which lays the panel out for the screen as it
        // is at that moment.
        toggle->onResize();
        EXPECT_EQ(toggle->getModeGroup()->getPositionX(), c.turnedGroupX) << c.name;
        toggle->removeFromParent();
    }
}

TEST_F(TogglePanelTest, AButtonKeptAfterThePanelWentCallsNothing) {
    addToggle();
    // These references are taken while the panel still exists, so both buttons outlive it. Once
    // the fixture gives up its own reference, a tap must no longer reach the panel's handlers.
    loom::RefPtr<SelectButton> kept(modeButton(1));
    loom::RefPtr<SpriteButton> pause(toggle->getPauseButton());
    toggle->removeFromParent();
    toggle = nullptr;
    frames(1);
    for (SpriteButton* button : {static_cast<SpriteButton*>(kept.get()), pause.get()}) {
        button->removeFromParent();
        // Each button is put on the live scene at a point of its own choosing and tapped there, so
        // that an empty log does not come from a button that was never on the scene.
        button->setPosition(200, 200);
        scene->addChild(button);
        tapNode(button);
        button->removeFromParent();
    }
    EXPECT_EQ(log.count("mode_change") + log.count("pause"), 0);
}

}  // namespace
