/*
 * Drives a two-state picture switch and a check box with simulated taps, checking which frame
 * shows, which state is held and when the callbacks run. The fixture writes pictures of known
 * sizes first, so frames and content sizes can be compared with exact numbers. A tap flips the
 * state before the callback hears of it, while setting the check box from code flips it with no
 * callback.
 */
#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "PictureFiles.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteToggleButton.h"

namespace {

using loom::Vec2;

class ToggleAndCheckBoxTest : public ButtonTest {
protected:
    void SetUp() override {
        // A failed write returns from here before the base set-up runs, and gtest then skips the
        // test body.
        ASSERT_TRUE(pictures.write("images/common/default.png", 64, 64));
        ASSERT_TRUE(pictures.write("images/popup/setting/btn_bgm.png", 190, 96));
        ASSERT_TRUE(pictures.write("images/common/icon/icon_check_bg.png", 40, 40));
        ASSERT_TRUE(pictures.write("images/common/icon/icon_check.png", 30, 26));
        ButtonTest::SetUp();
    }

    // The sheet is 190 wide and a frame 95, which gives two frames: 0 for off and 1 for on.
    SpriteAnimation* musicSwitchFrames() {
        return SpriteAnimation::create("images/popup/setting/btn_bgm.png", 95, 96, 70, -1, false, false);
    }

    CustomCheckBox* showCheckBox() {
        CustomCheckBox* box = CustomCheckBox::create("images/common/icon/icon_check_bg.png",
                                                     "images/common/icon/icon_check.png");
        box->setPosition(300, 400);
        scene->addChild(box);
        return box;
    }

    PictureFiles pictures{env.writableDir};
};

TEST_F(ToggleAndCheckBoxTest, ASwitchShowsItsStateAndFlipsBeforeItsClick) {
    // With {true, 1, 0} the switch enters on frame 1, and the first tap has already moved it to
    // frame 0 when onClick runs.
    struct Case {
        bool state;
        int frameOnEnter;
        int frameInClick;
    } cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const Case& c : cases) {
        SpriteAnimation* frames = musicSwitchFrames();
        SpriteToggleButton* toggle = SpriteToggleButton::create(frames, c.state);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSheet(), frames);
        EXPECT_EQ(frames->getCurrentFrame(), 0) << c.state;  // not shown until it enters
        toggle->setPosition(200, 300);
        // Both start at values a correct click overwrites: -1 is no frame and c.state is the state
        // before the flip, so a callback that doesn't run fails both checks.
        int frameSeen = -1;
        bool stateSeen = c.state;
        toggle->onClick = [&](loom::Ref*) {
            frameSeen = frames->getCurrentFrame();
            stateSeen = toggle->getToggleState();
        };
        scene->addChild(toggle);
        EXPECT_EQ(frames->getCurrentFrame(), c.frameOnEnter) << c.state;
        tap({200, 300});
        EXPECT_EQ(frameSeen, c.frameInClick) << c.state;
        EXPECT_EQ(stateSeen, !c.state) << c.state;
        wait(0.3);
        tap({200, 300});
        EXPECT_EQ(frames->getCurrentFrame(), c.frameOnEnter) << c.state;
        // The next case puts its switch at the same point, and this one's callback refers to
        // locals that end with the loop turn.
        toggle->removeFromParent();
    }
    EXPECT_EQ(SpriteToggleButton::create(nullptr, true), nullptr);
}

TEST_F(ToggleAndCheckBoxTest, ANewCheckBoxIsCheckedAndTapsFlipIt) {
    CustomCheckBox* box = showCheckBox();
    std::vector<bool> changes;
    box->onChange = [&](bool checked) { changes.push_back(checked); };
    EXPECT_TRUE(box->isChecked());
    // The size is that of the 40 by 40 background, not of the 30 by 26 check mark.
    EXPECT_EQ(box->getContentSize(), loom::Size2(40, 40));
    // State and recorded changes carry over from row to row. After two taps the list is {false,
    // true}; the two quiet rows leave it so, and the third tap adds one false.
    struct Step {
        const char* name;
        bool tap;
        bool setTo;
        bool checked;
        std::vector<bool> changes;
    } steps[] = {
        {"first tap", true, false, false, {false}},
        {"second tap", true, false, true, {false, true}},
        {"cleared quietly", false, false, false, {false, true}},
        {"checked quietly", false, true, true, {false, true}},
        {"third tap", true, false, false, {false, true, false}},
    };
    for (const Step& step : steps) {
        if (step.tap) {
            tap({300, 400});
            wait(0.3);
        } else {
            box->setCheck(step.setTo);
        }
        EXPECT_EQ(box->isChecked(), step.checked) << step.name;
        EXPECT_EQ(changes, step.changes) << step.name;
    }
}

TEST_F(ToggleAndCheckBoxTest, ACheckBoxWithoutOnChangeStillFlips) {
    CustomCheckBox* box = showCheckBox();
    // The tap lands 10 units off the box's position on both axes, so the exact position isn't
    // needed for a hit.
    tap({310, 410});
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ToggleAndCheckBoxTest, MissingPicturesShowTheDefaultPicture) {
    CustomCheckBox* box = CustomCheckBox::create("images/none.png", "images/none_either.png");
    ASSERT_NE(box, nullptr);
    // The default picture is 64 by 64, a size no other picture here has, so the fallback can be
    // told apart.
    EXPECT_EQ(box->getContentSize(), loom::Size2(64, 64));
}

TEST_F(ToggleAndCheckBoxTest, ABackgroundKeptAfterItsBoxIsGoneChangesNothing) {
    // The reference keeps the button alive after its box leaves the scene; a tap sent straight to
    // it must not reach the box's onChange.
    loom::RefPtr<SpriteButton> background;
    int changes = 0;
    {
        CustomCheckBox* box = showCheckBox();
        box->onChange = [&](bool) { ++changes; };
        background = box->getBackgroundButton();
        box->removeFromParent();
        wait(0.1);
    }
    tapAlone(background.get(), {300, 400});
    EXPECT_EQ(changes, 0);
}

}  // namespace
