/*
 * Checks the audio engine both as a recorder of calls and as a small state machine for music,
 * effects and volumes. Calls go into a list that the tests read back, and a backend, when
 * installed, receives the same calls. The engine is a singleton, and the base fixture resets it
 * before and after each test, so each list starts empty. The last test installs a backend that
 * turns what it hears into text and compares that with the expected sequence.
 */
#include "EngineTestSupport.h"
#include "engine/services/AudioBackend.h"

namespace {

using loom::AudioCall;
using loom::AudioEngine;
using loom::AudioOp;

class AudioEngineTest : public gktest::EngineTest {
protected:
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, EveryCallIsRecordedInOrder) {
    audio()->preloadBackgroundMusic("sound/game/game_bgm.mp3");
    audio()->preloadEffect("sound/game/button_click.mp3");
    audio()->playBackgroundMusic("sound/game/game_bgm.mp3", true);
    unsigned click = audio()->playEffect("sound/game/button_click.mp3", false, 1.0f, 0.0f, 1.0f);
    audio()->stopAllEffects();
    // The question is recorded too, along with its answer, and takes index 5 in the list.
    bool playing = audio()->isBackgroundMusicPlaying();
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopBackgroundMusic();

    const AudioOp expected[] = {AudioOp::PreloadMusic, AudioOp::PreloadEffect,  AudioOp::PlayMusic,
                                AudioOp::PlayEffect,   AudioOp::StopAllEffects, AudioOp::IsMusicPlaying,
                                AudioOp::PauseMusic,   AudioOp::ResumeMusic,    AudioOp::StopMusic};
    const auto& calls = audio()->getCalls();
    // Fatal on purpose: the loop and the fixed indexes below rely on there being nine entries.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].op, expected[i]) << i;
    EXPECT_EQ(calls[2].path, "sound/game/game_bgm.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].path, "sound/game/button_click.mp3");
    // The id handed to the caller is the one in the record, so a caller can match the two.
    EXPECT_EQ(calls[3].effectId, click);
    EXPECT_FALSE(calls[3].loop);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(calls[5].answer);
    // Playing and stopping the track does not undo its preload.
    EXPECT_TRUE(audio()->isMusicPreloaded("sound/game/game_bgm.mp3"));
    EXPECT_TRUE(audio()->isEffectPreloaded("sound/game/button_click.mp3"));
}

TEST_F(AudioEngineTest, TheMusicChannelGoesThroughItsStates) {
    // The flags are the state expected after the call. Steps share one engine and build on each
    // other, so reordering them changes what is expected.
    struct Step {
        const char* name;
        std::function<void(AudioEngine*)> call;
        bool playing;
        bool paused;
    };
    // Pausing with nothing playing does not count as paused, and stopping leaves nothing to
    // resume. Playing another track replaces the current one without a stop in between.
    const Step steps[] = {
        {"nothing yet", [](AudioEngine*) {}, false, false},
        {"pause before play", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, false, false},
        {"play", [](AudioEngine* a) { a->playBackgroundMusic("sound/stage/logic_bgm.mp3", true); }, true,
         false},
        {"pause", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, false, true},
        {"resume", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, true, false},
        {"another track", [](AudioEngine* a) { a->playBackgroundMusic("sound/puzzle/puzzle_bgm.mp3", true); },
         true, false},
        {"stop", [](AudioEngine* a) { a->stopBackgroundMusic(); }, false, false},
        {"resume after stop", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.call(audio());
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), s.playing);
        EXPECT_EQ(audio()->isMusicPaused(), s.paused);
    }
    // Stopping keeps the name of the last track; it is reset() that clears it.
    EXPECT_EQ(audio()->getCurrentMusic(), "sound/puzzle/puzzle_bgm.mp3");
}

TEST_F(AudioEngineTest, EffectsHaveTheirOwnIdsAndSettings) {
    unsigned put = audio()->playEffect("sound/stage/put_piece.mp3", false, 1.0f, 0.0f, 1.0f);
    // After the path come loop, pitch, pan and gain. Each differs from the first effect's and from
    // the others, so a mixed-up field in the record would be noticed.
    unsigned broom = audio()->playEffect("sound/stage/item_broom.mp3", true, 1.5f, -0.5f, 0.25f);
    // An effect that plays never gets 0 here, which leaves 0 distinguishable from a real id.
    EXPECT_NE(put, 0u);
    EXPECT_NE(put, broom);
    EXPECT_EQ(audio()->getPlayingEffectCount(), 2u);
    const AudioCall& call = audio()->getCalls().back();
    EXPECT_TRUE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 1.5f);
    EXPECT_FLOAT_EQ(call.pan, -0.5f);
    EXPECT_FLOAT_EQ(call.gain, 0.25f);

    audio()->stopEffect(put);
    EXPECT_FALSE(audio()->isEffectPlaying(put));
    EXPECT_TRUE(audio()->isEffectPlaying(broom));
    EXPECT_EQ(audio()->getCalls().back().op, AudioOp::StopEffect);
    // stopEffect is given only an id, so the engine has to look up the path for the record.
    EXPECT_EQ(audio()->getCalls().back().path, "sound/stage/put_piece.mp3");
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->getPlayingEffectCount(), 0u);
}

TEST_F(AudioEngineTest, VolumesStayBetweenSilenceAndFull) {
    struct Case {
        float asked, kept;
    };
    // Values outside 0 to 1 are moved to the nearer end, and NaN becomes 0. NaN needs care because
    // its comparisons are false, so an ordinary clamp would let it through.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{3, 1}, Case{std::nanf(""), 0}}) {
        audio()->setBackgroundMusicVolume(c.asked);
        audio()->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.kept);
        // The record holds the value that was kept, not the one asked for. The last entry belongs
        // to setEffectsVolume, called just above.
        EXPECT_FLOAT_EQ(audio()->getCalls().back().volume, c.kept);
    }
}

TEST_F(AudioEngineTest, ResetForgetsEverything) {
    audio()->playBackgroundMusic("sound/game/game_bgm.mp3", true);
    audio()->playEffect("sound/game/button_click.mp3");
    audio()->reset();
    // The reset leaves no entry of its own in the list.
    EXPECT_TRUE(audio()->getCalls().empty());
    EXPECT_EQ(audio()->getPlayingEffectCount(), 0u);
    EXPECT_FALSE(audio()->isMusicPaused());
    EXPECT_EQ(audio()->getCurrentMusic(), "");
}

// The speakers the host installs hear every call, in order, with the recorder's ids and volumes.
class HeardBackend : public loom::AudioBackend {
public:
    void preloadMusic(const std::string& path) override { heard.push_back("preload music " + path); }
    void playMusic(const std::string& path, bool loop) override {
        heard.push_back("play music " + path + (loop ? " looping" : ""));
    }
    void pauseMusic() override { heard.push_back("pause music"); }
    void resumeMusic() override { heard.push_back("resume music"); }
    void stopMusic() override { heard.push_back("stop music"); }
    void preloadEffect(const std::string& path) override { heard.push_back("preload effect " + path); }
    // The pitch has no name because it is left out of the text, so this backend cannot show a
    // wrong one.
    void playEffect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) override {
        // Pan and gain are multiplied by ten and cut to whole numbers, which keeps float
        // formatting out of the comparison: -0.5 becomes -5 and 0.5 becomes 5.
        heard.push_back("effect " + std::to_string(id) + " " + path + (loop ? " looping" : "") + " pan " +
                        std::to_string(int(pan * 10)) + " gain " + std::to_string(int(gain * 10)));
    }
    void stopEffect(unsigned id) override { heard.push_back("stop effect " + std::to_string(id)); }
    void stopAllEffects() override { heard.push_back("stop effects"); }
    void setMusicVolume(float volume) override { heard.push_back("music volume " + std::to_string(int(volume * 10))); }
    void setEffectsVolume(float volume) override {
        heard.push_back("effects volume " + std::to_string(int(volume * 10)));
    }
    std::vector<std::string> heard;
};

TEST_F(AudioEngineTest, AnInstalledBackendPlaysEveryCallAndTheRecorderStillRecords) {
    HeardBackend speakers;
    // The engine keeps a plain pointer to this local, so it has to be taken out again before the
    // test returns.
    audio()->setBackend(&speakers);
    audio()->preloadBackgroundMusic("m.mp3");
    audio()->preloadEffect("e.mp3");
    audio()->playBackgroundMusic("m.mp3", true);
    const unsigned id = audio()->playEffect("e.mp3", false, 1.0f, -0.5f, 0.5f);
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopEffect(id);
    audio()->stopAllEffects();
    // The backend must get the limited volume: 3 becomes 1 and is heard as 10.
    audio()->setBackgroundMusicVolume(3);
    audio()->setEffectsVolume(0.5f);
    audio()->stopBackgroundMusic();
    // One record for each of the eleven calls above; having a backend neither removes nor doubles
    // them.
    EXPECT_EQ(audio()->getCalls().size(), 11u);
    const std::vector<std::string> expected = {
        "preload music m.mp3", "preload effect e.mp3", "play music m.mp3 looping",
        "effect " + std::to_string(id) + " e.mp3 pan -5 gain 5", "pause music", "resume music",
        "stop effect " + std::to_string(id), "stop effects", "music volume 10", "effects volume 5", "stop music"};
    EXPECT_EQ(speakers.heard, expected);
    // A reset silences the speakers and leaves them installed.
    speakers.heard.clear();
    // Both volumes go back to full, heard as 10, from the 1 and 0.5 set earlier. The list was
    // emptied first, so it holds only what the reset sends.
    audio()->reset();
    EXPECT_EQ(audio()->getBackend(), &speakers);
    EXPECT_EQ(speakers.heard,
              (std::vector<std::string>{"stop music", "stop effects", "music volume 10", "effects volume 10"}));
    // The fixture's TearDown resets the engine again, and a reset calls the installed backend.
    // Left in place, the pointer would lead to a destroyed object.
    audio()->setBackend(nullptr);
}

}  // namespace
