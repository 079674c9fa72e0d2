/*
 * Tests the option button and the bar that slides out of it, in the variants for the map, the
 * stage and the jigsaw. On the map the button opens the settings; elsewhere it toggles a bar that
 * rests at x = -470 and opens to x = 15. The tests cover the layout, the slide, the sound switches
 * and what each button sends. Panels are placed in the running scene and moved on frame by frame.
 * The stage's button needs "game_start" first, the jigsaw's does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "app/GameScreens.h"
#include "engine/services/AudioEngine.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteToggleButton.h"
#include "map/EpisodeMainHooks.h"
#include "shop/LanguagePopup.h"
#include "shop/SettingPopup.h"
#include "stage/GamePanelHooks.h"
#include "stage/JigsawOptionBar.h"
#include "stage/OptionPanel.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"

namespace {

using overlaytest::OverlayTest;

// What a bar event carried: its name and whether it had data.
struct BarEvent {
    std::string name;
    bool withData;
};

class OptionPanelTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        loom::AudioEngine::getInstance()->reset();
        // The sound manager outlives a test, so its state is set by hand to music and effects on
        // with no track playing.
        SoundManager* sound = SoundManager::getInstance();
        sound->bgmEnabled = true;
        sound->soundEnabled = true;
        sound->bgmType = BGM_NONE;
        sound->bgmPlaying = false;
        // The names must match the sent ones letter by letter, "piece_arrage" included. Each event
        // is noted in order, with whether it carried data.
        for (const char* name : {"pause", "image_guide", "piece_arrage"})
            listeners.push_back(dispatcher()->addCustomListener(name, [this, name](loom::CustomEvent* event) {
                barEvents.push_back({name, event->getUserData() != nullptr});
            }));
    }
    void TearDown() override {
        // Popups and switched-off sound would otherwise carry over into the next test.
        manager->removeAllPopup();
        SoundManager* sound = SoundManager::getInstance();
        sound->bgmEnabled = true;
        sound->soundEnabled = true;
        OverlayTest::TearDown();
    }

    // The panel at the bottom-left corner of the running scene, as the HUD places it.
    OptionPanel* place(GameState state) {
        OptionPanel* panel = OptionPanel::create(state);
        // A state without a panel gives null, which the caller has to check.
        if (!panel) return nullptr;
        panel->setPosition(42, 46);
        manager->getCurrentScene()->addChild(panel, 5);
        // One frame lets the panel enter the scene before it is used.
        frames(1);
        return panel;
    }
    static void startGame() { dispatcher()->dispatchCustomEvent("game_start"); }
    // A tap, then past the double-click guard.
    static void click(const loom::Node* node) {
        tap(node);
        frames(15);
    }
    static float barX(const OptionPanel* panel) {
        return panel->getOptionList()->getSlideLayer()->getPositionX();
    }
    // Opens the bar and lets it settle.
    static void openBar(OptionPanel* panel) {
        click(panel->getOptionButton());
        // With the frames spent in click() this makes 45, more than the opening slide takes.
        frames(30);
    }
    static SpriteToggleButton* toggleOf(OptionPanel* panel, int tag) {
        // Null if the bar has no such button or the button is not a switch.
        return dynamic_cast<SpriteToggleButton*>(panel->getOptionList()->getButton(tag));
    }
    static int frameOf(SpriteToggleButton* toggle) {
        auto* frames = dynamic_cast<SpriteAnimation*>(toggle->getSheet());
        // Frame 0 is the picture for on and frame 1 for off; -1 says that the sheet has no frames
        // to switch.
        return frames ? frames->getCurrentFrame() : -1;
    }
    // Popups shown through the manager, newest last.
    std::vector<loom::Node*> popups() const {
        std::vector<loom::Node*> found;
        for (int tag : manager->getPopupTags())
            found.push_back(manager->getCurrentScene()->getChildByTag(tag));
        return found;
    }
    int queued(const std::string& command) const {
        int count = 0;
        // The comparison is done first and adds 0 or 1.
        for (const auto& request : NetworkHandler::getInstance()->queue) count += request->cmd == command;
        return count;
    }

    std::vector<BarEvent> barEvents;
};

TEST_F(OptionPanelTest, EachSceneGetsItsOwnBar) {
    struct BarCase {
        GameState state;
        bool hasBar;
        float width;
        // Buttons on the bar: tag, picture, x.
        std::vector<std::pair<int, std::string>> buttons;
    };
    const BarCase cases[] = {
        {GAME_STATE_MAP, false, 0, {}},
        {GAME_STATE_STAGE,
         true,
         220,
         {{OptionList::kMusicTag, "images/panels/btn_bgm.png"},
          {OptionList::kEffectsTag, "images/panels/btn_effect.png"},
          {OptionList::kExitTag, "images/panels/btn_exit.png"}}},
        {GAME_STATE_JIGSAW,
         true,
         409,
         {{OptionList::kMusicTag, "images/panels/btn_bgm.png"},
          {OptionList::kEffectsTag, "images/panels/btn_effect.png"},
          {OptionList::kGuideTag, "images/panels/btn_guide.png"},
          {OptionList::kArrangeTag, "images/panels/btn_arrange.png"},
          {OptionList::kPauseTag, "images/panels/btn_pause.png"},
          {OptionList::kQuitTag, "images/panels/btn_exit.png"}}},
    };
    // Buttons stand 63 apart, and the background grows by as much for each: three make it 220
    // wide, six make it 220 + 3 * 63 = 409.
    const float xs[] = {50, 113, 176, 239, 302, 365};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        OptionPanel* panel = place(c.state);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getOptionButton(), nullptr);
        EXPECT_EQ(picturePath(dynamic_cast<loom::Sprite*>(panel->getOptionButton()->getSheet())),
                  "images/panels/btn_option.png");
        EXPECT_EQ(panel->getOptionButton()->getPosition(), loom::Vec2(0, 0));
        OptionList* bar = panel->getOptionList();
        ASSERT_EQ(bar != nullptr, c.hasBar);
        // The map's button opens a popup, so there is no bar to look at.
        if (!bar) continue;
        EXPECT_EQ(bar->getPosition(), loom::Vec2(5, 0));
        EXPECT_EQ(bar->getSlideLayer()->getPosition(), loom::Vec2(-470, 0));
        EXPECT_FALSE(bar->getIsOpen());
        ASSERT_NE(bar->getPanelBackground(), nullptr);
        EXPECT_EQ(bar->getPanelBackground()->getContentSize(), loom::Size2(c.width, 72));
        EXPECT_EQ(bar->getPanelBackground()->getAnchorPoint(), loom::Vec2(0, 0.5f));
        // Counted separately, because the loop below looks up the expected buttons only and would
        // miss an extra one.
        int buttonsOnBar = 0;
        for (loom::Node* child : bar->getSlideLayer()->getChildren())
            buttonsOnBar += dynamic_cast<SpriteButton*>(child) != nullptr;
        EXPECT_EQ(buttonsOnBar, static_cast<int>(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            SpriteButton* button = bar->getButton(c.buttons[i].first);
            ASSERT_NE(button, nullptr) << c.buttons[i].second;
            EXPECT_EQ(button->getPositionX(), xs[i]) << c.buttons[i].second;
            EXPECT_EQ(button->getPositionY(), 0);
            EXPECT_EQ(picturePath(dynamic_cast<loom::Sprite*>(button->getSheet())),
                      c.buttons[i].second);
        }
        panel->removeFromParent();
    }
    // 2 stands for none of the three scenes, so no panel is made.
    EXPECT_EQ(OptionPanel::create(static_cast<GameState>(2)), nullptr);
}

TEST_F(OptionPanelTest, OnTheMapTheButtonOpensTheSettings) {
    OptionPanel* panel = place(GAME_STATE_MAP);
    ASSERT_NE(panel, nullptr);
    // Nothing sent "game_start" here: the map's button works from the beginning.
    EXPECT_TRUE(panel->getOptionButton()->isEnabled());
    click(panel->getOptionButton());
    const std::vector<loom::Node*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(dynamic_cast<SettingPopup*>(shown[0]), nullptr);
    EXPECT_EQ(shown[0]->getLocalZOrder(), GameManager::kPopupOrder);
}

TEST_F(OptionPanelTest, TheStageButtonWaitsForPlayToStart) {
    OptionPanel* panel = place(GAME_STATE_STAGE);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getOptionButton()->isEnabled());
    // Disabled without the grey look.
    EXPECT_EQ(panel->getOptionButton()->getSheetHolder()->getOpacity(), 255);
    click(panel->getOptionButton());
    // Long enough for a slide to show, had the tap started one.
    frames(40);
    EXPECT_EQ(barX(panel), -470);
    EXPECT_FALSE(panel->getOptionList()->getIsOpen());

    startGame();
    EXPECT_TRUE(panel->getOptionButton()->isEnabled());
    // A plain tap, not click(), since the frames of the slide are counted from here.
    tap(panel->getOptionButton());
    float furthest = barX(panel);
    // Sampled on each frame, because the overshoot is gone once the bar has settled. The slide
    // still runs after 15 frames and is over after 35.
    for (int i = 0; i < 15; ++i) {
        frames(1);
        furthest = std::max(furthest, barX(panel));
    }
    EXPECT_TRUE(panel->getOptionList()->getIsSliding());
    for (int i = 0; i < 20; ++i) {
        frames(1);
        furthest = std::max(furthest, barX(panel));
    }
    EXPECT_FALSE(panel->getOptionList()->getIsSliding());
    EXPECT_EQ(barX(panel), 15);
    EXPECT_TRUE(panel->getOptionList()->getIsOpen());
    // The back-out ease goes a little past its place before it settles.
    EXPECT_GT(furthest, 15);
}

// A click that got through during the opening would turn the bar round and leave it at -470. The
// extra taps come 15 frames into the slide, or 13 and 26 frames into it, all before it ends.
TEST_F(OptionPanelTest, ClicksDuringASlideAreIgnored) {
    struct SlideCase {
        const char* name;
        // What happens at the start: taps on the option button, and frames before each further one.
        int extraClicks;
        int framesBetween;
    };
    const SlideCase cases[] = {
        {"second click halfway through the opening", 1, 15},
        {"two more clicks while it opens", 2, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionPanel* panel = place(GAME_STATE_JIGSAW);
        ASSERT_NE(panel, nullptr);
        tap(panel->getOptionButton());
        for (int i = 0; i < c.extraClicks; ++i) {
            frames(c.framesBetween);
            tap(panel->getOptionButton());
        }
        // Leaves time for a wrongly accepted click to finish its slide too, so that the final
        // place tells the two apart.
        frames(40);
        EXPECT_EQ(barX(panel), 15);
        EXPECT_TRUE(panel->getOptionList()->getIsOpen());
        // Open, a click closes it within 0.3 s, linearly.
        tap(panel->getOptionButton());
        // Nine frames fall inside the closing slide and the twelve after them run past its end.
        frames(9);
        EXPECT_TRUE(panel->getOptionList()->getIsSliding());
        const float halfway = barX(panel);
        EXPECT_LT(halfway, 15);
        EXPECT_GT(halfway, -470);
        frames(12);
        EXPECT_FALSE(panel->getOptionList()->getIsSliding());
        EXPECT_EQ(barX(panel), -470);
        EXPECT_FALSE(panel->getOptionList()->getIsOpen());
        panel->removeFromParent();
        // Lets the double-click guard run out before the next row taps its own button.
        frames(15);
    }
}

// toggle(false) turns the bar to its other side, toggle(true) only ever closes it. While a slide
// runs both are ignored, even the forced close, so the first call of a frame decides and a single
// action runs.
TEST_F(OptionPanelTest, TogglesInOneFrameSlideOnce) {
    OptionPanel* panel = place(GAME_STATE_STAGE);
    ASSERT_NE(panel, nullptr);
    OptionList* bar = panel->getOptionList();
    bar->toggle(false);
    bar->toggle(false);
    bar->toggle(true);
    EXPECT_EQ(bar->getSlideLayer()->getNumberOfRunningActions(), 1u);
    frames(40);
    EXPECT_TRUE(bar->getIsOpen());
    EXPECT_EQ(barX(panel), 15);
    // The same the other way round: the closing has begun, so the second call cannot open the bar
    // again.
    bar->toggle(true);
    bar->toggle(false);
    frames(30);
    EXPECT_FALSE(bar->getIsOpen());
    EXPECT_EQ(barX(panel), -470);
    // A forced close of a closed bar slides nowhere and leaves it closed.
    bar->toggle(true);
    frames(30);
    EXPECT_FALSE(bar->getIsOpen());
    EXPECT_EQ(barX(panel), -470);
}

// Taken off the screen mid-slide, the bar must not keep its slide flag for good.
TEST_F(OptionPanelTest, ABarTakenAwayMidSlideStillWorksWhenBack) {
    OptionPanel* panel = place(GAME_STATE_STAGE);
    ASSERT_NE(panel, nullptr);
    // The panel leaves its parent below and comes back, so the test has to hold it in between.
    loom::RefPtr<OptionPanel> keep(panel);
    OptionList* bar = panel->getOptionList();
    bar->toggle(false);
    frames(10);
    panel->removeFromParent();
    frames(5);
    // Leaving the scene ends the slide at once: the bar is put at its goal, x = 15, and counts as
    // open.
    EXPECT_FALSE(bar->getIsSliding());
    EXPECT_EQ(barX(panel), 15);
    manager->getCurrentScene()->addChild(panel, 5);
    frames(1);
    // The bar is open, so this closes it. With a slide flag left over from before, the call would
    // be ignored.
    bar->toggle(false);
    frames(30);
    EXPECT_FALSE(bar->getIsOpen());
    EXPECT_EQ(barX(panel), -470);
    // Entering again built nothing twice.
    EXPECT_EQ(panel->getChildrenCount(), 2u);
    EXPECT_EQ(bar->getChildrenCount(), 1u);
}

TEST_F(OptionPanelTest, ATouchOutsideTheOpenBarClosesItAndGoesOn) {
    struct TouchCase {
        const char* name;
        loom::Vec2 offsetFromBarCentre;
        bool closes;
    };
    // The stage's background is 220 x 72, so it reaches 110 to each side of its centre and 36 up
    // and down. (100, -30) and (-30, 33) are inside, while (0, 40) is 4 above the edge.
    const TouchCase cases[] = {
        {"on the background right of the buttons", loom::Vec2(100, -30), false},
        {"on the background along its top edge", loom::Vec2(-30, 33), false},
        {"just above the bar", loom::Vec2(0, 40), true},
        {"far away on the board", loom::Vec2(300, 500), true},
    };
    // Something below that takes touches, as the board does.
    int belowTouches = 0;
    auto* below = loom::TouchOneListener::create();
    below->onTouchBegan = [&belowTouches](loom::Touch*, loom::Event*) {
        ++belowTouches;
        return true;
    };
    dispatcher()->addListenerWithFixedPriority(below, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionPanel* panel = place(GAME_STATE_STAGE);
        ASSERT_NE(panel, nullptr);
        startGame();
        openBar(panel);
        ASSERT_TRUE(panel->getOptionList()->getIsOpen());
        loom::NineSliceSprite* background = panel->getOptionList()->getPanelBackground();
        const loom::Size2 size = background->getContentSize();
        const loom::Vec2 centre =
            background->convertToWorldSpace(loom::Vec2(size.width / 2, size.height / 2));
        // Reset after the bar was opened, so that only the touch under test is counted.
        belowTouches = 0;
        input()->tap(centre + c.offsetFromBarCentre);
        frames(30);
        EXPECT_EQ(panel->getOptionList()->getIsOpen(), !c.closes);
        EXPECT_EQ(barX(panel), c.closes ? -470 : 15);
        // The touch goes on to the board in every row, whether it closes the bar or lands on its
        // background.
        EXPECT_EQ(belowTouches, 1);
        panel->removeFromParent();
        frames(15);
    }
    // The listener refers to a local counter and must not outlive this function.
    dispatcher()->removeListener(below);
}

TEST_F(OptionPanelTest, MusicSwitchPausesAndResumesTheTrackAndIsStored) {
    // Started before the panel is made, so that the switch has a track to pause.
    SoundManager::getInstance()->playBgm(BGM_STAGE);
    OptionPanel* panel = place(GAME_STATE_STAGE);
    ASSERT_NE(panel, nullptr);
    startGame();
    openBar(panel);
    SpriteToggleButton* music = toggleOf(panel, OptionList::kMusicTag);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(frameOf(music), 0);
    loom::AudioEngine* audio = loom::AudioEngine::getInstance();

    click(music);
    EXPECT_FALSE(SoundManager::getInstance()->bgmEnabled);
    // The fallback is the opposite of the expected value, so the check fails if nothing was
    // stored. The later check for true works the same way.
    EXPECT_FALSE(loom::Settings::getInstance()->getBool("bgm_enabled", true));
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_EQ(frameOf(music), 1);

    // From here on only the calls caused by switching on again are recorded.
    audio->clearCalls();
    click(music);
    EXPECT_TRUE(SoundManager::getInstance()->bgmEnabled);
    EXPECT_TRUE(loom::Settings::getInstance()->getBool("bgm_enabled", false));
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(audio->getCurrentMusic(), "sound/stage/logic_bgm.mp3");
    // Resumed where it stopped, not started again.
    for (const loom::AudioCall& call : audio->getCalls()) EXPECT_NE(call.op, loom::AudioOp::PlayMusic);
    EXPECT_EQ(frameOf(music), 0);
    // The bar stays open and its buttons stay clickable.
    EXPECT_TRUE(panel->getOptionList()->getIsOpen());
}

TEST_F(OptionPanelTest, EffectsSwitchIsStoredAndSilencesLaterClicks) {
    OptionPanel* panel = place(GAME_STATE_JIGSAW);
    ASSERT_NE(panel, nullptr);
    openBar(panel);
    SpriteToggleButton* effects = toggleOf(panel, OptionList::kEffectsTag);
    ASSERT_NE(effects, nullptr);
    click(effects);
    EXPECT_FALSE(SoundManager::getInstance()->soundEnabled);
    EXPECT_FALSE(loom::Settings::getInstance()->getBool("sound_enabled", true));
    EXPECT_EQ(frameOf(effects), 1);
    loom::AudioEngine* audio = loom::AudioEngine::getInstance();
    // Cleared after the switch was turned off, so the calls looked at belong to the next click
    // alone.
    audio->clearCalls();
    // Another button serves as the sample, as the silence has to hold for the whole bar and not
    // only for the switch.
    click(panel->getOptionList()->getButton(OptionList::kGuideTag));
    for (const loom::AudioCall& call : audio->getCalls()) EXPECT_NE(call.op, loom::AudioOp::PlayEffect);
    click(effects);
    EXPECT_TRUE(SoundManager::getInstance()->soundEnabled);
    EXPECT_EQ(frameOf(effects), 0);
}

// Each switch shows the stored choice, whoever changed it and however the switch was made.
TEST_F(OptionPanelTest, SwitchesFollowTheStoredChoices) {
    struct ChoiceCase {
        bool music;
        bool effects;
    };
    // All four combinations, to show that neither switch reads the other's setting.
    const ChoiceCase cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.effects));
        SoundManager::getInstance()->setBgmEnabled(c.music);
        SoundManager::getInstance()->setSoundEnabled(c.effects);
        OptionPanel* panel = place(GAME_STATE_STAGE);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(frameOf(toggleOf(panel, OptionList::kMusicTag)), c.music ? 0 : 1);
        EXPECT_EQ(frameOf(toggleOf(panel, OptionList::kEffectsTag)), c.effects ? 0 : 1);
        // Changed elsewhere while the bar was away: it shows the new choice when it comes back.
        loom::RefPtr<OptionPanel> keep(panel);
        // The panel is off the scene when the music setting changes, so the new picture can only
        // come from entering again.
        panel->removeFromParent();
        SoundManager::getInstance()->setBgmEnabled(!c.music);
        manager->getCurrentScene()->addChild(panel, 5);
        frames(1);
        EXPECT_EQ(frameOf(toggleOf(panel, OptionList::kMusicTag)), c.music ? 1 : 0);
        panel->removeFromParent();
    }
}

TEST_F(OptionPanelTest, JigsawButtonsRaiseTheirEventsOrLeave) {
    struct ButtonCase {
        int tag;
        std::vector<std::string> events;
        bool withData;
        const char* popup;
        int episodeLoads;
    };
    const ButtonCase cases[] = {
        {OptionList::kGuideTag, {"image_guide"}, false, "", 0},
        {OptionList::kArrangeTag, {"piece_arrage"}, false, "", 0},
        {OptionList::kPauseTag, {"pause"}, true, "StagePause", 0},
        {OptionList::kQuitTag, {}, false, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Quitting moves on to the map, so each row has to start from the puzzle scene again.
        manager->changeScene(SCENE_PUZZLE);
        frames(1);
        // Requests left from the row before would be counted as this button's.
        NetworkHandler::getInstance()->queue.clear();
        // Quitting replaces the scene that holds the panel. The reference keeps the panel, and
        // with it the button, usable for the checks after the change.
        loom::RefPtr<OptionPanel> panel(place(GAME_STATE_JIGSAW));
        ASSERT_TRUE(panel);
        openBar(panel.get());
        barEvents.clear();
        SpriteButton* button = panel->getOptionList()->getButton(c.tag);
        // Looked at directly after the tap, before a frame passes: the request is queued and the
        // scene has not changed yet.
        tap(button);
        EXPECT_EQ(queued("getUserEpisode"), c.episodeLoads);
        std::vector<std::string> names;
        for (const BarEvent& event : barEvents) {
            names.push_back(event.name);
            // Only the pause event carries data.
            EXPECT_EQ(event.withData, c.withData);
        }
        EXPECT_EQ(names, c.events);
        const std::vector<loom::Node*> shown = popups();
        // An empty name stands for no popup.
        if (*c.popup) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_STREQ(shown[0]->typeName(), c.popup);
            EXPECT_EQ(shown[0]->getLocalZOrder(), GameManager::kPopupOrder);
        } else {
            // Quit leaves without asking.
            EXPECT_TRUE(shown.empty());
        }
        // Buttons stay clickable after a click.
        EXPECT_TRUE(button->isEnabled());
        // Gives the queued request time to be answered, which is what brings the map up.
        frames(15);
        // Quitting lands on the map of the current episode.
        EXPECT_EQ(manager->getCurrentSceneType(), c.episodeLoads ? SCENE_EPISODE : SCENE_PUZZLE);
        panel->removeFromParent();
    }
}

// Unlike the jigsaw's quit button, the stage's exit only opens a card. No "quit" event may be sent
// before the player has answered it.
TEST_F(OptionPanelTest, StageExitAsksBeforeQuitting) {
    OptionPanel* panel = place(GAME_STATE_STAGE);
    ASSERT_NE(panel, nullptr);
    startGame();
    openBar(panel);
    click(panel->getOptionList()->getButton(OptionList::kExitTag));
    const std::vector<loom::Node*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(dynamic_cast<StageQuit*>(shown[0]), nullptr);
    // The card holds play while the player decides, hiding the picture as the pause button does.
    ASSERT_EQ(barEvents.size(), 1u);
    EXPECT_EQ(barEvents[0].name, "pause");
    EXPECT_TRUE(barEvents[0].withData);
    EXPECT_EQ(count("quit"), 0);
}

TEST_F(OptionPanelTest, TheGamePlugsTheBarsIn) {
    // Emptied first, so that whatever is found afterwards was put there by install().
    EpisodeMainHooks::clear();
    GamePanelHooks::clear();
    GameScreens::install();
    struct HookCase {
        const char* name;
        loom::Node* made;
        GameState state;
    };
    // The hooks are called while this table is built, so it has to come after install(). An unset
    // hook gives null, which fails its own row instead of calling an empty function.
    const HookCase cases[] = {
        {"map panel", EpisodeMainHooks::optionPanel ? EpisodeMainHooks::optionPanel(0) : nullptr,
         GAME_STATE_MAP},
        {"stage HUD", GamePanelHooks::optionBar ? GamePanelHooks::optionBar() : nullptr, GAME_STATE_STAGE},
        {"jigsaw", makeJigsawOptionBar(), GAME_STATE_JIGSAW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = dynamic_cast<OptionPanel*>(c.made);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getGameState(), c.state);
    }
    ASSERT_TRUE(EpisodeMainHooks::languagePopup);
    EXPECT_NE(dynamic_cast<LanguagePopup*>(EpisodeMainHooks::languagePopup()), nullptr);
    // The hooks are static, so they are emptied again for the tests that follow.
    EpisodeMainHooks::clear();
    GamePanelHooks::clear();
}

}  // namespace
