/*
 * Opens the settings popup and checks its look, the id line, the music and effects switches and
 * the popups its buttons lead to. Most tests prepare the shared managers or the stored settings
 * first, then open the popup, tap a control found by its tag and compare picture, manager and
 * stored value. A switch has to agree in all of these. Some tests create the popup without showing
 * it, since captions and the id line are already set by then.
 */
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "shop/LanguagePopup.h"
#include "shop/LoginPopup.h"
#include "shop/SettingPopup.h"

namespace {

using optionstest::OptionsTest;

class SettingPopupTest : public OptionsTest {
protected:
    // Shown as the map's option button shows it: not on top, so what it opens comes in front.
    SettingPopup* openSettings() {
        SettingPopup* popup = SettingPopup::create();
        manager->showPopup(popup, false);
        watched = popup;
        frames(kOpenFrames);
        return popup;
    }
    // Gives null when the tag is missing or belongs to something other than a button.
    static SpriteButton* child(SettingPopup* popup, int tag) {
        return dynamic_cast<SpriteButton*>(popup->getContent()->getChildByTag(tag));
    }
};

TEST_F(SettingPopupTest, ShowsEveryControlWhereItBelongs) {
    // Set before the popup is created, as the id line at the end of the expected list is built
    // from it.
    UserInfo::getInstance()->userIdx = "4711";
    SettingPopup* popup = openSettings();
    const std::vector<std::string> art = {
        "picture images/common/frame/frame_m2.png 503x535 at 0,0",
        "text 'Settings' 360x50 at -4,185",
        "picture images/popup/setting/cbg.png 322x258 at -4,-73",
        "button images/popup/setting/btn_bgm.png 95x96 '' at -54,100",
        "button images/popup/setting/btn_effect.png 94x96 '' at 54,100",
        "button images/common/btn/blue_c.png 186x56 'Log in' at -96,-38",
        "button images/common/btn/mint_c.png 176x56 'Fan page' at -96,-108",
        "button images/common/btn/green_b.png 176x57 'English' at 88,-38",
        "button images/common/btn/green_b.png 176x57 'Rate us' at 88,-108",
        "button images/common/btn/btn_x.png 60x60 '' at 236,254",
        "text 'ID: 4711' 440x50 at -4,-198",
    };
    EXPECT_EQ(overlaytest::describeArt(popup), art);
    EXPECT_EQ(popup->getTweenType(), TWEEN_DROP);
    // An opacity of 0.4 is 102 of 255. The tolerance of 0.01 allows for about two steps of
    // rounding.
    EXPECT_NEAR(popup->getDimLayer()->getOpacity() / 255.0, 0.4, 0.01);
    // The sign-in button is found by its tag.
    EXPECT_EQ(caption(child(popup, SettingPopup::kLoginButtonTag)), "Log in");
}

TEST_F(SettingPopupTest, TheLanguageButtonNamesTheLanguageInUse) {
    struct LanguageCase {
        const char* code;
        const char* caption;
    };
    // A language is captioned with its own name for itself, whichever one is in use. "kr" gives
    // the Korean name like "ko", and a code without a row falls back to English.
    const LanguageCase cases[] = {
        {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}, {"pt", "Português"},
        {"ko", "한국어"},  {"ja", "日本語"},  {"zh", "中文"},     {"kr", "한국어"},  {"xx", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LanguageManager::getInstace()->languageCode = c.code;
        // This popup is not handed to the manager, so the reference keeps it alive for the length
        // of the case.
        loom::RefPtr<SettingPopup> popup(SettingPopup::create());
        ASSERT_TRUE(popup);
        EXPECT_EQ(caption(child(popup.get(), SettingPopup::kLanguageButtonTag)), c.caption);
    }
}

TEST_F(SettingPopupTest, AStoredKrIsKoreanInTheSettingsAndTheLanguageList) {
    loom::Settings::getInstance()->setString("language_code", "kr");
    // Loads the stored "kr", which wins over the "en" passed in, so the texts as well as the code
    // are Korean from here on.
    LanguageManager::getInstace()->init("en");
    SettingPopup* popup = openSettings();
    const std::vector<std::string> art = overlaytest::describeArt(popup);
    EXPECT_NE(std::find(art.begin(), art.end(), "text '설정' 360x50 at -4,185"), art.end())
        << "the Korean texts are loaded";
    EXPECT_EQ(caption(child(popup, SettingPopup::kLanguageButtonTag)), "한국어");
    click(child(popup, SettingPopup::kLanguageButtonTag));
    std::vector<loom::Node*> shown = popups();
    // Two popups are open: the settings first and the language list after it.
    ASSERT_EQ(shown.size(), 2u);
    auto* languages = dynamic_cast<LanguagePopup*>(shown[1]);
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->getCurrentLanguageIndex(), 6);
    // The stored code would win over the "en" that the fixture passes on tear-down, and the
    // following tests would run in Korean.
    loom::Settings::getInstance()->deleteKey("language_code");
}

TEST_F(SettingPopupTest, TheIdLineShowsTheFirstIdThePlayerHas) {
    struct IdCase {
        const char* serverId;
        const char* gameServicesId;
        const char* shown;
    };
    // The server's id comes first and the game services id stands in when that is empty. The last
    // case would come out changed if the id were used as a format string.
    const IdCase cases[] = {
        {"31", "gp-9", "ID: 31"},
        {"", "gp-9", "ID: gp-9"},
        // A stray conversion in an id is shown as it stands.
        {"%d%n", "", "ID: %d%n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        UserInfo::getInstance()->userIdx = c.serverId;
        UserInfo::getInstance()->playerId = c.gameServicesId;
        // The text is checked twice, at the function that builds it and in the label, so a label
        // that altered it would be noticed.
        EXPECT_EQ(SettingPopup::playerIdText(), c.shown);
        loom::RefPtr<SettingPopup> popup(SettingPopup::create());
        auto* line = dynamic_cast<TextBox*>(popup->getContent()->getChildByTag(SettingPopup::kPlayerIdTag));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getText(), c.shown);
    }
}

TEST_F(SettingPopupTest, SwitchingMusicOffPausesTheMapTrackAndOnResumesIt) {
    // A track has to be playing before the popup opens, because the fixture leaves the sound
    // manager with none.
    SoundManager::getInstance()->playBgm(BGM_GAME);
    SettingPopup* popup = openSettings();
    SpriteButton* music = child(popup, SettingPopup::kMusicSwitchTag);
    ASSERT_NE(music, nullptr);
    loom::AudioEngine* audio = loom::AudioEngine::getInstance();
    EXPECT_EQ(frameOf(music), 0);

    click(music);
    EXPECT_TRUE(audio->isMusicPaused());
    // The default is the opposite of the expected value, so a switch that stored nothing would
    // fail here. The same holds for the check after switching on again.
    EXPECT_FALSE(loom::Settings::getInstance()->getBool("bgm_enabled", true));
    EXPECT_EQ(frameOf(music), 1);

    // Forgets the start of the track at the top of the test. A start found after this would mean
    // that the music began anew instead of resuming.
    audio->clearCalls();
    click(music);
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(audio->getCurrentMusic(), "sound/game/game_bgm.mp3");
    EXPECT_FALSE(playedMusicAgain());
    EXPECT_TRUE(loom::Settings::getInstance()->getBool("bgm_enabled", false));
    EXPECT_EQ(frameOf(music), 0);
    // The choice outlives the popup.
    popup->onClose();
    frames(kCloseFrames);
    EXPECT_TRUE(SoundManager::getInstance()->bgmEnabled);
}

TEST_F(SettingPopupTest, MusicStoredOffStartsTheMapTrackWhenSwitchedOn) {
    loom::Settings::getInstance()->setBool("bgm_enabled", false);
    // Reads the stored choice into the manager, which until then still has the music on from the
    // fixture.
    SoundManager::getInstance()->initSound();
    SoundManager::getInstance()->playBgm(BGM_GAME);
    loom::AudioEngine* audio = loom::AudioEngine::getInstance();
    // With music off nothing starts, but the manager keeps the requested track in mind. That is
    // why the later tap can start the map's music without another request for it.
    EXPECT_EQ(audio->getCurrentMusic(), "");
    SettingPopup* popup = openSettings();
    SpriteButton* music = child(popup, SettingPopup::kMusicSwitchTag);
    EXPECT_EQ(frameOf(music), 1);
    click(music);
    EXPECT_EQ(audio->getCurrentMusic(), "sound/game/game_bgm.mp3");
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(frameOf(music), 0);
}

TEST_F(SettingPopupTest, TheEffectsSwitchIsStoredAndFollowsTheChoice) {
    struct EffectsCase {
        bool storedOn;
        int startFrame;
    };
    const EffectsCase cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedOn);
        // Goes through the setter, so both the manager and the stored value match the case before
        // the popup opens.
        SoundManager::getInstance()->setSoundEnabled(c.storedOn);
        SettingPopup* popup = openSettings();
        SpriteButton* effects = child(popup, SettingPopup::kSoundSwitchTag);
        EXPECT_EQ(frameOf(effects), c.startFrame);
        click(effects);
        EXPECT_EQ(SoundManager::getInstance()->soundEnabled, !c.storedOn);
        // The default passed in is the old value, so the check fails if the tap stored nothing.
        EXPECT_EQ(loom::Settings::getInstance()->getBool("sound_enabled", c.storedOn), !c.storedOn);
        // The two frames are 0 and 1, so a tap turns 0 into 1 and 1 into 0.
        EXPECT_EQ(frameOf(effects), 1 - c.startFrame);
        manager->removeAllPopup();
    }
}

// Each switch shows what is stored even when the choice changed while the popup was away.
TEST_F(SettingPopupTest, SwitchesShowTheStoredChoiceWhenShown) {
    // Created while both switches are on and shown after both were turned off. A popup that read
    // the choice just once, on creation, would still show frame 0.
    loom::RefPtr<SettingPopup> popup(SettingPopup::create());
    SoundManager::getInstance()->setBgmEnabled(false);
    SoundManager::getInstance()->setSoundEnabled(false);
    showOpened(popup.get());
    EXPECT_EQ(frameOf(child(popup.get(), SettingPopup::kMusicSwitchTag)), 1);
    EXPECT_EQ(frameOf(child(popup.get(), SettingPopup::kSoundSwitchTag)), 1);
}

TEST_F(SettingPopupTest, ButtonsOpenTheirPopupsBelowTheTop) {
    struct OpenCase {
        int tag;
        const char* type;
    };
    const OpenCase cases[] = {
        {SettingPopup::kLanguageButtonTag, "LanguagePopup"},
        // Without a sign-in, the sign-in button offers the ways to sign in.
        {SettingPopup::kLoginButtonTag, "LoginPopup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        manager->removeAllPopup();
        SettingPopup* popup = openSettings();
        click(child(popup, c.tag));
        const std::vector<loom::Node*> shown = popups();
        ASSERT_EQ(shown.size(), 2u);
        // The settings stay open below, and the new popup comes second in the manager's order.
        EXPECT_EQ(shown[0], popup);
        EXPECT_STREQ(shown[1]->typeName(), c.type);
        // The opened popup takes the normal popup layer, not the one for popups shown on top.
        EXPECT_EQ(shown[1]->getLocalZOrder(), GameManager::kPopupOrder);
    }
}

TEST_F(SettingPopupTest, TheCloseButtonClosesIt) {
    SettingPopup* popup = openSettings();
    std::vector<Result> results;
    // The callback writes to a local list, which has to outlive the closing frames. One entry
    // shows that closing reported back exactly once.
    popup->closeCallback = [&results](Result result) { results.push_back(result); };
    click(child(popup, SettingPopup::kCloseButtonTag));
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
