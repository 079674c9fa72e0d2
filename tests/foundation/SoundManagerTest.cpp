/*
 * Drives the sound manager and checks the calls that the audio engine has recorded, together with
 * the manager's own public state. Manager, engine and settings are shared by all the tests, so
 * most tests begin with launch(), which reads the stored switches again and empties the call
 * record. The music rules run as a table: each row stores the music switch, launches, plays a list
 * of steps and compares what is heard at the end. The last test checks that a changed switch is
 * written at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"
#include "foundation/SoundManager.h"
#include "support/TestEnvironment.h"

namespace {

using loom::AudioCall;
using loom::AudioOp;

const char* const kMapTrack = "sound/game/game_bgm.mp3";
const char* const kStageTrack = "sound/stage/logic_bgm.mp3";
const char* const kJigsawTrack = "sound/puzzle/puzzle_bgm.mp3";
const char* const kClick = "sound/game/button_click.mp3";

loom::AudioEngine* audio() {
    return loom::AudioEngine::getInstance();
}

// Counts what was recorded since the record was last emptied. Questions such as IsMusicPlaying are
// recorded as well as commands.
std::size_t countCalls(AudioOp op) {
    const std::vector<AudioCall>& calls = audio()->getCalls();
    return std::count_if(calls.begin(), calls.end(), [op](const AudioCall& call) { return call.op == op; });
}

class SoundManagerTest : public ::testing::Test {
protected:
    // A launch: the manager outlives tests, so each one starts it as the app would.
    SoundManager* launch() {
        // initSound sets the track type and the playing flag back and reads both switches from the
        // settings, so a test that wants a stored switch must store it before this call.
        SoundManager* sound = SoundManager::getInstance();
        sound->initSound();
        // Drops the sixteen preloads, so that a test counts only what it causes itself.
        audio()->clearCalls();
        return sound;
    }

    TestEnvironment env;
};

TEST_F(SoundManagerTest, OneManager) {
    EXPECT_EQ(SoundManager::getInstance(), SoundManager::getInstance());
    EXPECT_EQ(SoundManager::getInstance(), SoundManager::m_Instance);
}

// The empty string stands for "no track" and also answers types outside the known ones, such as 4
// and -1.
TEST_F(SoundManagerTest, TracksByMusicType) {
    struct Case {
        int type;
        const char* track;
    } cases[] = {
        {BGM_GAME, kMapTrack},
        {BGM_STAGE, kStageTrack},
        {BGM_PUZZLE, kJigsawTrack},
        {BGM_NONE, ""},
        {4, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundManager::trackFor(c.type), c.track) << c.type;
}

TEST_F(SoundManagerTest, ALaunchPreloadsTheTracksThenTheEffectsInOrder) {
    SoundManager* sound = SoundManager::getInstance();
    // Leftovers of an earlier run, set so that the checks below prove initSound clears them.
    sound->bgmType = BGM_STAGE;
    sound->bgmPlaying = true;
    sound->initSound();

    EXPECT_EQ(sound->bgmType, BGM_NONE);
    EXPECT_FALSE(sound->bgmPlaying);
    EXPECT_TRUE(sound->bgmEnabled);  // a first launch: nothing stored
    EXPECT_TRUE(sound->soundEnabled);

    // Three tracks and thirteen effects, sixteen calls in a fixed order. The stage track stands in
    // both groups, once as music and once as an effect.
    const std::vector<std::pair<AudioOp, std::string>> expected = {
        {AudioOp::PreloadMusic, kMapTrack},
        {AudioOp::PreloadMusic, kStageTrack},
        {AudioOp::PreloadMusic, kJigsawTrack},
        {AudioOp::PreloadEffect, "sound/puzzle/put_piece.mp3"},
        {AudioOp::PreloadEffect, "sound/game/button_click.mp3"},
        {AudioOp::PreloadEffect, "sound/game/piece_earn.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/logic_bgm.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/item_broom.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/item_potion.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/item_randomviewer.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/item_stone.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/place_wrong.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/put_piece.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/stage_clear.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/stage_failed.mp3"},
        {AudioOp::PreloadEffect, "sound/stage/stage_success.mp3"},
    };
    const std::vector<AudioCall>& calls = audio()->getCalls();
    // Ends the test on a wrong count, since the loop below indexes calls by the expected size.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].first) << i;
        EXPECT_EQ(calls[i].path, expected[i].second) << i;
    }
    EXPECT_EQ(audio()->getCurrentMusic(), "");  // preloading plays nothing
}

// The two switches are read apart from each other, and one that was never stored counts as on.
TEST_F(SoundManagerTest, ALaunchReadsTheStoredSwitches) {
    struct Case {
        int storedBgm;  // -1: never stored
        int storedSound;
        bool bgmEnabled, soundEnabled;
    } cases[] = {
        {-1, -1, true, true}, {0, -1, false, true}, {-1, 0, true, false},
        {0, 0, false, false}, {1, 1, true, true},
    };
    loom::Settings* settings = loom::Settings::getInstance();
    for (const Case& c : cases) {
        // The settings keep their values between rows; without the deletion a row marked -1 would
        // read the value of an earlier one.
        settings->deleteKey("bgm_enabled");
        settings->deleteKey("sound_enabled");
        if (c.storedBgm >= 0) settings->setBool("bgm_enabled", c.storedBgm == 1);
        if (c.storedSound >= 0) settings->setBool("sound_enabled", c.storedSound == 1);
        SoundManager* sound = launch();
        EXPECT_EQ(sound->bgmEnabled, c.bgmEnabled) << c.storedBgm << " " << c.storedSound;
        EXPECT_EQ(sound->soundEnabled, c.soundEnabled) << c.storedBgm << " " << c.storedSound;
    }
}

// One thing the game does to the music: a scene choosing its track, a pause, the settings switch.
struct MusicStep {
    // Stop ends the music through stopBgm, while StopAll calls stop(). The two differ afterwards:
    // Stop clears bgmPlaying, StopAll leaves it set.
    enum Kind { Play, Pause, Resume, Stop, MusicOn, MusicOff, Start, StopAll } kind;
    // Read by Play alone; the other kinds work on the type the manager remembers.
    int type = BGM_NONE;
};

// Turns one step into one call on the manager, so that the rows of the table stay plain data.
void run(SoundManager* sound, const MusicStep& step) {
    switch (step.kind) {
        case MusicStep::Play:
            sound->playBgm(step.type, 0);
            break;
        case MusicStep::Pause:
            sound->pauseBgm();
            break;
        case MusicStep::Resume:
            sound->resumeBgm();
            break;
        case MusicStep::Stop:
            sound->stopBgm();
            break;
        case MusicStep::MusicOn:
            sound->setBgmEnabled(true);
            break;
        case MusicStep::MusicOff:
            sound->setBgmEnabled(false);
            break;
        case MusicStep::Start:
            sound->start();
            break;
        case MusicStep::StopAll:
            sound->stop();
            break;
    }
}

// The manager remembers the chosen type even when nothing sounds, so a later resume or start knows
// its track. A pause keeps the place in the track and a stop loses it: play, pause, resume makes
// one start, while play, stop, resume makes two.
TEST_F(SoundManagerTest, TheMusicRules) {
    using S = MusicStep;
    // What is heard, what the engine holds paused and what the manager believes are checked apart,
    // because they can disagree: a paused stage is silent and still has bgmPlaying true. In the
    // row with a new scene while music is off, the stage makes the first start, the map's play
    // only stores its type, and the resume after switching on makes the second.
    struct Case {
        const char* name;
        bool storedMusicOn;
        std::vector<MusicStep> steps;
        const char* heard;  // the track playing unpaused, "" for silence
        bool paused;        // a track is loaded but paused
        bool bgmPlaying;
        int bgmType;
        std::size_t trackStarts;  // tracks started from their beginning
    } cases[] = {
        {"the map starts its track", true, {{S::Play, BGM_GAME}}, kMapTrack, false, true, BGM_GAME, 1},
        {"music stored off: the map starts nothing",
         false,
         {{S::Play, BGM_GAME}},
         "",
         false,
         false,
         BGM_GAME,
         0},
        {"music stored off, then switched on in the settings: the map's track",
         false,
         {{S::Play, BGM_GAME}, {S::MusicOn}, {S::Resume}},
         kMapTrack,
         false,
         true,
         BGM_GAME,
         1},
        {"a paused stage still counts as playing",
         true,
         {{S::Play, BGM_STAGE}, {S::Pause}},
         "",
         true,
         true,
         BGM_STAGE,
         1},
        {"pause and resume continue the stage track",
         true,
         {{S::Play, BGM_STAGE}, {S::Pause}, {S::Resume}},
         kStageTrack,
         false,
         true,
         BGM_STAGE,
         1},
        {"the jigsaw after the stage starts its own track from the beginning",
         true,
         {{S::Play, BGM_STAGE}, {S::Play, BGM_PUZZLE}},
         kJigsawTrack,
         false,
         true,
         BGM_PUZZLE,
         2},
        {"the same track again goes on where it was",
         true,
         {{S::Play, BGM_GAME}, {S::Pause}, {S::Play, BGM_GAME}},
         kMapTrack,
         false,
         true,
         BGM_GAME,
         1},
        {"back from the background: the scene's track from its beginning",
         true,
         {{S::Play, BGM_GAME}, {S::Stop}, {S::Resume}},
         kMapTrack,
         false,
         true,
         BGM_GAME,
         2},
        {"a stopped track played again restarts",
         true,
         {{S::Play, BGM_STAGE}, {S::Stop}, {S::Play, BGM_STAGE}},
         kStageTrack,
         false,
         true,
         BGM_STAGE,
         2},
        {"a stage ends", true, {{S::Play, BGM_STAGE}, {S::Stop}}, "", false, false, BGM_STAGE, 1},
        {"switched off and on in the settings: the track goes on",
         true,
         {{S::Play, BGM_STAGE}, {S::MusicOff}, {S::Pause}, {S::MusicOn}, {S::Resume}},
         kStageTrack,
         false,
         true,
         BGM_STAGE,
         1},
        {"resuming with music off does nothing",
         true,
         {{S::Play, BGM_STAGE}, {S::MusicOff}, {S::Pause}, {S::Resume}},
         "",
         true,
         true,
         BGM_STAGE,
         1},
        {"music off, a new scene, music on: the new scene's track",
         true,
         {{S::Play, BGM_STAGE}, {S::MusicOff}, {S::Pause}, {S::Play, BGM_GAME}, {S::MusicOn}, {S::Resume}},
         kMapTrack,
         false,
         true,
         BGM_GAME,
         2},
        {"music off stops a playing track when a scene picks music",
         true,
         {{S::Play, BGM_STAGE}, {S::MusicOff}, {S::Play, BGM_STAGE}},
         "",
         false,
         false,
         BGM_STAGE,
         1},
        {"a resume with nothing chosen plays nothing", true, {{S::Resume}}, "", false, true, BGM_NONE, 0},
        {"an unknown type plays nothing but counts", true, {{S::Play, 9}}, "", false, true, 9, 0},
        {"start plays the scene's track",
         true,
         {{S::Play, BGM_PUZZLE}, {S::Stop}, {S::Start}},
         kJigsawTrack,
         false,
         true,
         BGM_PUZZLE,
         2},
        {"start with music off does nothing",
         false,
         {{S::Play, BGM_GAME}, {S::Start}},
         "",
         false,
         false,
         BGM_GAME,
         0},
        {"stop silences without forgetting",
         true,
         {{S::Play, BGM_GAME}, {S::StopAll}},
         "",
         false,
         true,
         BGM_GAME,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be stored before launch(), which is where the manager reads it.
        loom::Settings::getInstance()->setBool("bgm_enabled", c.storedMusicOn);
        // A track left loaded or paused by the row before would otherwise count as this row's.
        audio()->reset();
        SoundManager* sound = launch();
        for (const MusicStep& step : c.steps) run(sound, step);

        // All three must hold: a track can be loaded but paused, or still be named while the
        // engine is not playing it.
        bool heard = audio()->getCurrentMusic() != "" && !audio()->isMusicPaused() &&
                     audio()->isBackgroundMusicPlaying();
        EXPECT_EQ(heard ? audio()->getCurrentMusic() : std::string(), c.heard);
        EXPECT_EQ(audio()->isMusicPaused(), c.paused);
        EXPECT_EQ(sound->bgmPlaying, c.bgmPlaying);
        EXPECT_EQ(sound->bgmType, c.bgmType);
        // Tells a track that went on from one that began again, which the track's name alone
        // cannot show.
        EXPECT_EQ(countCalls(AudioOp::PlayMusic), c.trackStarts);
        // Whichever way a track was started, it has to be started as a loop.
        for (const AudioCall& call : audio()->getCalls()) {
            if (call.op == AudioOp::PlayMusic) {
                EXPECT_TRUE(call.loop) << call.path;
            }
        }
    }
}

// The loop flag must reach the engine unchanged, and pitch, pan and gain go out at their neutral
// values 1, 0 and 1. With effects off no call is made at all, not even a silent one.
TEST_F(SoundManagerTest, EffectsPlayOnlyWhenSwitchedOn) {
    struct Case {
        bool soundOn;
        const char* path;
        bool loop;
    } cases[] = {
        {true, kClick, false},
        {true, "sound/stage/item_broom.mp3", true},
        {false, kClick, false},
        {false, "sound/stage/item_broom.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.soundOn ? " on" : " off"));
        SoundManager* sound = launch();
        // The choice is stored and outlives the row, so each row sets its own after the launch.
        sound->setSoundEnabled(c.soundOn);
        // Empties the record again, so that the exact count below covers playSound alone.
        audio()->clearCalls();
        sound->playSound(c.path, c.loop);
        const std::vector<AudioCall>& calls = audio()->getCalls();
        // Must end the test on a mismatch: calls[0] is read below. Rows with effects off expect an
        // empty record and go no further.
        ASSERT_EQ(calls.size(), c.soundOn ? 1u : 0u);
        if (!c.soundOn) continue;
        EXPECT_EQ(calls[0].op, AudioOp::PlayEffect);
        EXPECT_EQ(calls[0].path, c.path);
        EXPECT_EQ(calls[0].loop, c.loop);
        EXPECT_FLOAT_EQ(calls[0].pitch, 1.0f);
        EXPECT_FLOAT_EQ(calls[0].pan, 0.0f);
        EXPECT_FLOAT_EQ(calls[0].gain, 1.0f);
    }
}

TEST_F(SoundManagerTest, AClickDuringAPauseStillSounds) {
    SoundManager* sound = launch();
    sound->playBgm(BGM_STAGE, 0);
    // A looping effect does not end by itself, so the count of 0 after the pause shows that the
    // pause stopped it.
    sound->playSound("sound/stage/item_broom.mp3", true);
    sound->pauseBgm();
    EXPECT_EQ(audio()->getPlayingEffectCount(), 0u);  // what played before the pause stops
    EXPECT_TRUE(audio()->isMusicPaused());

    sound->playSound(kClick, false);
    // One and not two: the click sounds, but the looping effect from before the pause does not
    // come back. The music stays paused too.
    EXPECT_EQ(audio()->getPlayingEffectCount(), 1u);
    EXPECT_TRUE(audio()->isMusicPaused());
}

TEST_F(SoundManagerTest, EffectsOffLeaveTheMusicPlaying) {
    SoundManager* sound = launch();
    sound->playBgm(BGM_GAME, 0);
    // The effects switch must not touch the music, though both go through the same engine.
    sound->setSoundEnabled(false);
    sound->playSound(kClick, false);
    sound->playSound("sound/stage/stage_clear.mp3", false);
    EXPECT_EQ(countCalls(AudioOp::PlayEffect), 0u);
    EXPECT_EQ(audio()->getCurrentMusic(), kMapTrack);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, StopSoundSilencesEffectsOnly) {
    SoundManager* sound = launch();
    sound->playBgm(BGM_STAGE, 0);
    sound->playSound("sound/stage/item_broom.mp3", true);
    sound->playSound(kClick, false);
    // Unlike pauseBgm, which stops the effects and pauses the music, this leaves the track and the
    // manager's bgmPlaying as they were.
    sound->stopSound();
    EXPECT_EQ(audio()->getPlayingEffectCount(), 0u);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(sound->bgmPlaying);
}

// Effects are stopped in any case, but the pause depends on the engine's answer: it is asked once,
// and since no music plays, no PauseMusic call follows.
TEST_F(SoundManagerTest, PausingSilentMusicAsksBeforePausing) {
    SoundManager* sound = launch();
    sound->pauseBgm();
    EXPECT_EQ(countCalls(AudioOp::StopAllEffects), 1u);
    EXPECT_EQ(countCalls(AudioOp::IsMusicPlaying), 1u);
    EXPECT_EQ(countCalls(AudioOp::PauseMusic), 0u);
}

// A killed process never reaches the end of its frame: the choice must already be on disk.
TEST_F(SoundManagerTest, TheSwitchesSurviveAKilledProcess) {
    // Each switch is turned off and then on, so the second row has to overwrite a stored value and
    // cannot pass on the default.
    struct Case {
        const char* key;
        bool value;
    } cases[] = {
        {"bgm_enabled", false}, {"bgm_enabled", true}, {"sound_enabled", false}, {"sound_enabled", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.value ? " on" : " off"));
        SoundManager* sound = launch();
        if (std::string(c.key) == "bgm_enabled")
            sound->setBgmEnabled(c.value);
        else
            sound->setSoundEnabled(c.value);
        EXPECT_EQ(std::string(c.key) == "bgm_enabled" ? sound->bgmEnabled : sound->soundEnabled, c.value);

        // Stands for the restart: values held in memory are replaced by those on disk, so a switch
        // that was not yet written would be lost here.
        loom::Settings::getInstance()->reload();  // no frame ran: only what was written counts
        ASSERT_TRUE(loom::Settings::getInstance()->hasKey(c.key));
        // The fallback is the opposite of the expected value, so a missing entry cannot pass as
        // the right answer.
        EXPECT_EQ(loom::Settings::getInstance()->getBool(c.key, !c.value), c.value);
        // A new launch must read the same choice back into the manager, not only find it in the
        // settings.
        sound = launch();
        EXPECT_EQ(std::string(c.key) == "bgm_enabled" ? sound->bgmEnabled : sound->soundEnabled, c.value);
    }
}

}  // namespace
