/*
 * Checks a button's whole touch life: which releases count as clicks, what a press, a cancel or
 * disabling does to its look, and which callbacks and sounds follow. Most tests get their button
 * from makeButton(), whose callbacks add to the fixture's clicks and outsides, then send touches
 * with press(), release() or tap() and let time pass with wait(). The counters run on until a test
 * sets them to zero, so table tests reset them for each case and remove the old button before
 * placing the next at the same spot. Later tests cover captions, pictures, object lifetime and
 * clipping by a scroll view.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "engine/nodes/ScrollView.h"
#include "engine/services/AudioEngine.h"
#include "foundation/ButtonGroup.h"
#include "foundation/ColorUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"

namespace {

using loom::Vec2;

// A 100 x 60 picture centred at (200, 300) of the scene, inside a panel.
class SpriteButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        // The base setup comes first because the panel is added to the scene right after it.
        ButtonTest::SetUp();
        panel = loom::Node::create();
        scene->addChild(panel);
    }

    // The button covers x 150 to 250 and y 270 to 330, and the touch points in the tests are
    // worked out from those edges. It goes into the panel, not straight into the scene, so a test
    // can hide its parent.
    SpriteButton* makeButton(bool enabled = true, bool noScale = false, bool noTint = false) {
        SpriteButton* button = SpriteButton::create(picture(100, 60), enabled, noScale, 0, noTint);
        button->setPosition(200, 300);
        button->onClick = [this](loom::Ref* object) {
            ++clicks;
            clickedWith = object;
        };
        button->onTouchOutside = [this](loom::Ref*) { ++outsides; };
        panel->addChild(button);
        return button;
    }

    // Counts one-shot plays of the click sound in the audio engine's call log. The log keeps
    // growing, so a test clears it first to count from a known point.
    static int clickSounds() {
        int count = 0;
        for (const loom::AudioCall& call : loom::AudioEngine::getInstance()->getCalls())
            if (call.op == loom::AudioOp::PlayEffect && call.path == SpriteButton::kClickSound && !call.loop)
                ++count;
        return count;
    }

    // A plain pointer: the scene holds the panel once SetUp has added it.
    loom::Node* panel = nullptr;
    int clicks = 0;
    int outsides = 0;
    loom::Ref* clickedWith = nullptr;
};

// Two limits decide a release. It may lie up to 20% of the size beyond the edge: 250 + 20 = 270 on
// the right, 270 - 12 = 258 below, 330 + 12 = 342 above. It may also lie up to half the size from
// where the touch began, 50 across or 30 up and down. Breaking the first reports a touch outside;
// breaking the second reports nothing.
TEST_F(SpriteButtonTest, TouchMachine) {
    struct Case {
        const char* name;
        std::function<void(SpriteButton*, loom::Node* panel)> prepare;
        Vec2 down, up;
        // Whether the button reads as pressed after the touch goes down. A touch begun outside is
        // not claimed, yet it still counts as one outside; a hidden or disabled button reports
        // neither callback.
        bool claimed;
        int clicks, outsides;
    } cases[] = {
        {"tap in the middle", nullptr, {200, 300}, {200, 300}, true, 1, 0},
        {"tap on the edge", nullptr, {250, 330}, {250, 330}, true, 1, 0},
        {"release 20% right of the edge", nullptr, {240, 300}, {270, 300}, true, 1, 0},
        {"release just beyond 20% right", nullptr, {240, 300}, {271, 300}, true, 0, 1},
        {"release 20% below the edge", nullptr, {200, 280}, {200, 258}, true, 1, 0},
        {"release just beyond 20% above", nullptr, {200, 320}, {200, 343}, true, 0, 1},
        {"moved exactly half the width", nullptr, {200, 300}, {250, 300}, true, 1, 0},
        {"dragged past half the width", nullptr, {200, 300}, {251, 300}, true, 0, 0},
        {"dragged past half the height", nullptr, {200, 300}, {200, 269}, true, 0, 0},
        {"touch begun outside the picture", nullptr, {251, 300}, {251, 300}, false, 0, 1},
        {"hidden panel",
         [](SpriteButton*, loom::Node* p) { p->setVisible(false); },
         {200, 300},
         {200, 300},
         false,
         0,
         0},
        {"hidden button",
         [](SpriteButton* b, loom::Node*) { b->setVisible(false); },
         {200, 300},
         {200, 300},
         false,
         0,
         0},
        {"disabled button",
         [](SpriteButton* b, loom::Node*) { b->setEnabled(false); },
         {200, 300},
         {200, 300},
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        // Undoes the hidden panel case, since the panel is shared by the whole table.
        panel->setVisible(true);
        SpriteButton* button = makeButton();
        if (c.prepare) c.prepare(button, panel);
        clicks = outsides = 0;
        press(c.down);
        EXPECT_EQ(button->isPressed(), c.claimed) << c.name;
        release(c.up);
        EXPECT_FALSE(button->isPressed()) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(outsides, c.outsides) << c.name;
        button->removeFromParent();
        wait(0.5);
    }
}

// The finger strays far past both limits and returns. The release is 10 points from the start, so
// the click counts; judging the moves in between would lose it.
TEST_F(SpriteButtonTest, OnlyWhereTheTouchBeganAndEndedCounts) {
    makeButton();
    press({200, 300});
    input()->moved(1, {500, 700});
    input()->moved(1, {205, 300});
    release({210, 300});
    EXPECT_EQ(clicks, 1);
}

// By position this release would be a click. Being disabled turns it into an outside report,
// whereas a button disabled before the touch reports nothing at all.
TEST_F(SpriteButtonTest, DisabledWhilePressedReportsTheReleaseAsOutside) {
    SpriteButton* button = makeButton();
    press({200, 300});
    button->setEnabled(false);
    release({200, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(outsides, 1);
}

// The scale is read right after the press and again right after the release, with no wait between,
// so both changes must take effect at once and not through a timed action.
TEST_F(SpriteButtonTest, PressShrinksUnlessNoScale) {
    struct Case {
        bool noScale;
        float pressedScale;
    } cases[] = {{false, 0.9f}, {true, 1.0f}};
    for (const Case& c : cases) {
        SpriteButton* button = makeButton(true, c.noScale);
        press({200, 300});
        EXPECT_FLOAT_EQ(button->getScale(), c.pressedScale) << c.noScale;
        release({200, 300});
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << c.noScale;
        button->removeFromParent();
    }
}

// The system may take a touch away (a call comes in, the finger comes down again unlifted): the
// button must not stay shrunk and pressed, and the lost touch is no click.
TEST_F(SpriteButtonTest, ACancelledTouchLetsGoWithoutAClick) {
    // A cancel far off at (600, 600) must not count as an outside touch either, and noScale must
    // not skip the letting go.
    struct Case {
        bool noScale;
        Vec2 cancelledAt;
    } cases[] = {{false, {200, 300}}, {false, {600, 600}}, {true, {200, 300}}};
    for (const Case& c : cases) {
        SpriteButton* button = makeButton(true, c.noScale);
        clicks = outsides = 0;
        press({200, 300});
        input()->cancelled(1, c.cancelledAt);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << c.noScale;
        EXPECT_FALSE(button->isPressed()) << c.noScale;
        EXPECT_EQ(clicks, 0) << c.noScale;
        EXPECT_EQ(outsides, 0) << c.noScale;
        // No wait comes before this tap: a cancelled touch must not start the guard against quick
        // second clicks.
        tap({200, 300});
        EXPECT_EQ(clicks, 1) << "the next tap is a click as ever";
        button->removeFromParent();
        wait(0.5);
    }
}

// Two buttons under one finger: the front one takes the click, and the one behind must not stay
// shrunk and pressed, nor click.
TEST_F(SpriteButtonTest, AButtonBehindTheOneThatClickedLetsGoWithoutAClick) {
    SpriteButton* behind = makeButton();
    int frontClicks = 0;
    SpriteButton* front = SpriteButton::create(picture(60, 40), true);
    front->setPosition(200, 300);
    front->onClick = [&](loom::Ref*) { ++frontClicks; };
    // The higher z-order puts the front button above its sibling. Its 60 x 40 picture lies wholly
    // within the other's 100 x 60, so the touch point is inside both.
    panel->addChild(front, 1);

    press({200, 300});
    ASSERT_TRUE(front->isPressed());
    // A press does not stop at the front button, so both are pressed and shrunk. It is the
    // accepted click on release that keeps the touch from the one behind, which must then be let
    // go without either callback.
    ASSERT_TRUE(behind->isPressed());
    EXPECT_FLOAT_EQ(behind->getScale(), 0.9f);
    release({200, 300});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(outsides, 0);
    EXPECT_FALSE(behind->isPressed());
    EXPECT_FLOAT_EQ(behind->getScale(), 1.0f);

    // Out from behind the front one, it clicks as ever.
    front->setVisible(false);
    wait(0.5);
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

// The first tap is accepted and starts the guard. With gaps of 0.15 and 0.15 the second tap is
// refused, but the third comes 0.30 s after the first and counts. With 0.1, 0.05 and 0.04 the last
// tap is still only 0.19 s after the first, so one click remains.
TEST_F(SpriteButtonTest, ASecondClickWithinAFifthOfASecondIsIgnored) {
    struct Case {
        const char* name;
        std::vector<double> gaps;  // seconds between taps
        int clicks;
    } cases[] = {
        {"0.19 s apart", {0.19}, 1},
        {"0.20 s apart", {0.20}, 2},
        {"at once", {0.0}, 1},
        {"half a second apart", {0.5}, 2},
        {"the guard counts from the last accepted click", {0.15, 0.15}, 2},
        {"ignored taps do not restart the guard", {0.1, 0.05, 0.04}, 1},
        {"two, then one too soon", {0.2, 0.1}, 2},
    };
    for (const Case& c : cases) {
        SpriteButton* button = makeButton();
        clicks = 0;
        tap({200, 300});
        for (double gap : c.gaps) {
            // A gap of zero skips wait() altogether, so the two taps follow each other with no
            // time asked for between them.
            if (gap > 0) wait(gap);
            tap({200, 300});
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        button->removeFromParent();
        wait(1.0);
    }
}

// Switching off either the zoom or the tint keeps the sound; a button without both is silent even
// though its click is accepted.
TEST_F(SpriteButtonTest, AcceptedClicksPlayTheClickSound) {
    struct Case {
        const char* name;
        bool noScale, noTint, effectsOn;
        int sounds;
    } cases[] = {
        {"plain button", false, false, true, 1},
        {"no zoom", true, false, true, 1},
        {"no tint", false, true, true, 1},
        {"neither zoom nor tint", true, true, true, 0},
        {"effects switched off", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SoundManager::getInstance()->soundEnabled = c.effectsOn;
        loom::AudioEngine::getInstance()->clearCalls();
        SpriteButton* button = makeButton(true, c.noScale, c.noTint);
        tap({200, 300});
        EXPECT_EQ(clickSounds(), c.sounds) << c.name;
        button->removeFromParent();
        wait(0.5);
    }
    // The sound manager is shared through getInstance(), so the switch left off by the last case
    // is turned back on for whatever runs next.
    SoundManager::getInstance()->soundEnabled = true;
}

TEST_F(SpriteButtonTest, RefusedClicksAreSilent) {
    SoundManager::getInstance()->soundEnabled = true;
    makeButton();
    tap({200, 300});
    // Drops the sound of the accepted first tap, so that the count at the end covers the refused
    // touches alone.
    loom::AudioEngine::getInstance()->clearCalls();
    tap({200, 300});  // too soon
    wait(0.5);
    press({200, 300});
    // 60 points from the start is more than half the width of 100. The spot is still within the
    // 20% margin, which ends at 270, so the drag limit alone refuses it.
    release({260, 300});  // a drag
    tap({600, 900});      // outside
    EXPECT_EQ(clickSounds(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteButtonTest, CaptionsShowTheKeysText) {
    loom::Settings::getInstance()->setString("language_code", "en");
    // The expected words are English, so both the stored language and the manager are set to it
    // before a caption is made.
    LanguageManager::getInstace()->init("en");
    SpriteButton* button = makeButton();
    button->setTextCode("item_txt_stone");  // no caption yet: nothing happens
    button->setTextBox("popup_txt_001", 24, "item_txt_potion", 2, 3, 4);
    auto* caption = dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "Potion");
    // The width comes to 84.6 and is cut to a whole 84.
    EXPECT_EQ(caption->getContentSize(), loom::Size2(84, 48));  // (100 - 2 - 4) x 0.9, 60 x 0.8
    EXPECT_EQ(caption->getTextAlign(), TEXT_CENTER);
    EXPECT_EQ(caption->getPosition(), Vec2(1, 3));
    EXPECT_EQ(caption->getLocalZOrder(), 1);
    button->setTextCode("item_txt_stone");
    EXPECT_EQ(caption->getText(), "Stone");
    button->setTextBox("popup_txt_001", 24, "item_txt_potion", 3, 0, 0);
    EXPECT_FLOAT_EQ(dynamic_cast<TextBox*>(button->getSheetHolder()->getChildren().back())->getPositionX(),
                    1);
}

// The second tap comes 0.05 s after the first, well inside the 0.2 s guard. A guard shared between
// buttons would swallow it.
TEST_F(SpriteButtonTest, TheGuardIsPerButton) {
    SpriteButton* first = makeButton();
    SpriteButton* second = SpriteButton::create(picture(100, 60), true);
    second->setPosition(400, 300);
    int secondClicks = 0;
    second->onClick = [&](loom::Ref*) { ++secondClicks; };
    scene->addChild(second);
    tap({200, 300});
    wait(0.05);
    tap({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_TRUE(first->isEnabled());
}

// The tint must be applied once however often setEnabled(false) is called, or greying the grey
// would darken the button further. A button created disabled is already tinted, so the same holds
// for its first call. With noTint the button is disabled but keeps its full colour and opacity.
TEST_F(SpriteButtonTest, DisablingTintsOnceAndEnablingRestores) {
    const loom::Rgb8 grey = ColorUtil::getGrayScale(loom::Rgb8(255, 255, 255), 0.4f);
    const loom::Rgb8 white(255, 255, 255);
    struct Case {
        const char* name;
        bool createdEnabled;
        bool noTint;
        std::vector<bool> calls;
        loom::Rgb8 color;
        uint8_t opacity;
        bool enabled;
    } cases[] = {
        {"disabled", true, false, {false}, grey, 180, false},
        {"disabled twice", true, false, {false, false}, grey, 180, false},
        {"disabled then enabled", true, false, {false, true}, white, 255, true},
        {"created disabled", false, false, {}, grey, 180, false},
        {"created disabled, disabled again", false, false, {false}, grey, 180, false},
        {"enabled twice", true, false, {true, true}, white, 255, true},
        {"disabled without tint", true, true, {false}, white, 255, false},
    };
    for (const Case& c : cases) {
        SpriteButton* button = makeButton(c.createdEnabled, false, c.noTint);
        for (bool flag : c.calls) button->setEnabled(flag);
        loom::Node* holder = button->getSheetHolder();
        EXPECT_EQ(holder->getColor(), c.color) << c.name;
        EXPECT_EQ(holder->getOpacity(), c.opacity) << c.name;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        button->removeFromParent();
    }
}

// The tint is set on the holder; the picture inside has to take it over for the player to see it,
// so the displayed values are read from the sheet.
TEST_F(SpriteButtonTest, ADisabledLookReachesThePicture) {
    SpriteButton* button = makeButton();
    button->setEnabled(false);
    EXPECT_EQ(button->getSheet()->getDisplayedOpacity(), 180);
    EXPECT_EQ(button->getSheet()->getDisplayedColor(),
              ColorUtil::getGrayScale(loom::Rgb8(255, 255, 255), 0.4f));
}

TEST_F(SpriteButtonTest, AOneShotButtonGreysOutAfterItsFirstClick) {
    struct Case {
        const char* name;
        bool noTint;
        uint8_t opacity;
    } cases[] = {{"tinted", false, 180}, {"without tint", true, 255}};
    for (const Case& c : cases) {
        SpriteButton* button = makeButton(true, false, c.noTint);
        button->setRepeatable(false);
        clicks = 0;
        tap({200, 300});
        EXPECT_EQ(clicks, 1) << c.name;
        EXPECT_FALSE(button->isEnabled()) << c.name;
        EXPECT_EQ(button->getSheetHolder()->getOpacity(), c.opacity) << c.name;
        // A second is far longer than the guard, so the refusal of the next tap comes from the
        // button being disabled.
        wait(1.0);
        tap({200, 300});
        EXPECT_EQ(clicks, 1) << c.name;
        // Enabling makes the button ready for one more click; it also brings back the look.
        button->setEnabled(true);
        tap({200, 300});
        EXPECT_EQ(clicks, 2) << c.name;
        button->removeFromParent();
        wait(1.0);
    }
}

// The pointers are compared, not the strings: both callbacks must pass on the very object set on
// the button.
TEST_F(SpriteButtonTest, CallbacksGetTheUserObject) {
    SpriteButton* button = makeButton();
    loom::Ref* productKey = loom::RefValue<std::string>::create("k_gold_100");
    button->setUserObject(productKey);
    loom::Ref* outsideWith = nullptr;
    button->onTouchOutside = [&](loom::Ref* object) { outsideWith = object; };
    tap({200, 300});
    EXPECT_EQ(clickedWith, productKey);
    tap({600, 900});
    EXPECT_EQ(outsideWith, productKey);
}

TEST_F(SpriteButtonTest, AnAcceptedClickStopsTheTouchThere) {
    makeButton();
    SpriteButton* front = SpriteButton::create(picture(100, 60), true);
    front->setPosition(200, 300);
    int frontClicks = 0;
    front->onClick = [&](loom::Ref*) { ++frontClicks; };
    // The two buttons have different parents here, so the order of the scene's children decides
    // which is in front, not a z-order between siblings.
    scene->addChild(front);  // after the panel: in front of the first button
    tap({200, 300});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SpriteButtonTest, AButtonMayRemoveItselfInItsClick) {
    loom::Node* holder = nullptr;
    {
        SpriteButton* button = SpriteButton::create(picture(100, 60), true);
        button->setPosition(200, 300);
        holder = button->getSheetHolder();
        button->onClick = [button, this](loom::Ref*) {
            // Counted before the removal: the panel is the button's last holder, so removing it
            // can destroy the button together with this lambda and the values it captured.
            ++clicks;
            button->removeFromParent();
        };
        panel->addChild(button);
    }
    wait(0.1);  // the pool lets the new button go; the panel alone holds it
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panel->getChildren().empty());
    (void)holder;
}

TEST_F(SpriteButtonTest, AHolderKeptAfterItsButtonIsGoneCallsNothing) {
    // An owning reference, so the holder outlives the button and can still be touched after the
    // button is gone.
    loom::RefPtr<loom::Node> holder;
    {
        SpriteButton* button = makeButton();
        holder = button->getSheetHolder();
        button->removeFromParent();
        wait(0.1);
    }
    // Touching the holder on screen by itself must not reach the dead button.
    tapAlone(holder.get(), {200, 300});
    EXPECT_EQ(clicks, 0);
}

// Changing the picture replaces the old one inside the holder but leaves the button's size at 100
// x 60, although the new picture is 176 x 56.
TEST_F(SpriteButtonTest, PicturesIconsAndOverlays) {
    SpriteButton* button = makeButton();
    loom::Node* first = button->getSheet();
    EXPECT_EQ(button->getContentSize(), loom::Size2(100, 60));
    EXPECT_EQ(button->getSheetHolder()->getContentSize(), loom::Size2(100, 60));
    EXPECT_EQ(first->getParent(), button->getSheetHolder());

    loom::Node* second = picture(176, 56);
    button->changeTextrue(second);
    EXPECT_EQ(button->getSheet(), second);
    EXPECT_EQ(second->getParent(), button->getSheetHolder());
    EXPECT_EQ(second->getLocalZOrder(), 0);
    EXPECT_EQ(button->getContentSize(), loom::Size2(100, 60));
    EXPECT_EQ(std::count(button->getSheetHolder()->getChildren().begin(),
                         button->getSheetHolder()->getChildren().end(), first),
              0);

    loom::Node* icon = picture(20, 20);
    button->addIcon(icon, 10, 5);
    // The icon's x is counted from the left edge of the button: -100 / 2 + 10 = -40. Its y is
    // taken as given.
    EXPECT_EQ(icon->getPosition(), Vec2(-40, 5));
    EXPECT_EQ(icon->getLocalZOrder(), 1);

    loom::Node* overlay = picture(100, 60);
    button->setSelected(overlay);
    // The overlay is a child of the button itself, not of the holder, and is found by tag 1.
    EXPECT_EQ(button->getChildByTag(1), overlay);
    button->setUnSelected();
    EXPECT_EQ(button->getChildByTag(1), nullptr);
}

TEST_F(SpriteButtonTest, ANewPictureSetsTheTouchArea) {
    SpriteButton* button = makeButton();
    button->changeTextrue(picture(176, 56));
    // The new picture reaches from 112 to 288, while the old one ended at 250. The touch area
    // follows the picture even though the content size does not.
    tap({280, 300});  // inside the new, wider picture only
    EXPECT_EQ(clicks, 1);
}

// A button made without arguments has no sheet and is set up later by initWithParams(), which
// works once: a second call returns false. The arguments are the picture, enabled, noScale, the
// button type and noTint.
TEST_F(SpriteButtonTest, NoPictureNoButton) {
    EXPECT_EQ(SpriteButton::create(nullptr, true), nullptr);
    SpriteButton* bare = SpriteButton::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSheet(), nullptr);
    EXPECT_TRUE(bare->initWithParams(picture(50, 50), false, true, 1, true));
    EXPECT_FALSE(bare->isEnabled());
    EXPECT_EQ(bare->getButtonType(), 1);
    EXPECT_FALSE(bare->initWithParams(picture(50, 50), true, false, 0, false));
}

}  // namespace

// The view covers x 100 to 400 and y 100 to 200. Its container is 400 high and shows its top 100,
// so container y 300 falls at 100, a shift of -200. The rows at 350 and 150 therefore lie at 150
// and -50, and each tap hits the middle of its button. The second must still be refused, because
// that part of the list is cut away.
TEST_F(SpriteButtonTest, WhatAScrollingListCutsAwayCannotBeTapped) {
    auto* view = loom::ScrollView::create(loom::Size2(300, 100));
    view->setInnerContainerSize(loom::Size2(300, 400));
    view->setPosition(100, 100);
    panel->addChild(view);
    struct Row {
        float y;  // in the list's container
        loom::Vec2 tapAt;
        int clicks;
    } rows[] = {
        {350, {250, 150}, 1},  // shown: the container's top 100 points are in view
        {150, {250, -50}, 0},  // built but below the view: the tap lands outside the list
    };
    for (const Row& row : rows) {
        SpriteButton* button = SpriteButton::create(picture(100, 60), true);
        button->setPosition(150, row.y);
        view->addChild(button);
        int got = 0;
        button->onClick = [&got](loom::Ref*) { ++got; };
        wait(0.3);
        tap(row.tapAt);
        EXPECT_EQ(got, row.clicks) << "row at " << row.y;
        button->removeFromParent();
    }
}
