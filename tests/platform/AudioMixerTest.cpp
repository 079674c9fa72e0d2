/*
 * Pulls frames out of loom::AudioMixer by hand and compares the samples, so playback moves on only
 * by what a test asks for. Music comes from a CountingTrack, whose samples tell their own frame
 * number, and effects come from sounds of one constant value, so an expected sample is the sum of
 * its parts. Output is interleaved stereo: frame f has its left sample at f * 2 and its right one
 * at f * 2 + 1. Each test builds its own mixer, and positions and effect counts are read back
 * between calls to mix().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/AudioMixer.h"

namespace {

using loom::AudioMixer;
using loom::PcmSound;
using loom::PcmStream;

// A track of `frames` frames whose frame i holds i + 1 on both sides, so the output tells which
// frame of the track was played.
class CountingTrack : public PcmStream {
public:
    explicit CountingTrack(std::size_t frames, int* rewinds = nullptr) : frames_(frames), rewinds_(rewinds) {}
    // Gives fewer frames than asked when the track runs out: 25 asked of a 10-frame track gives
    // 10, and the next call gives 0 until rewind() is called.
    std::size_t read(int16_t* out, std::size_t frames) override {
        std::size_t given = 0;
        for (; given < frames && next_ < frames_; ++given, ++next_)
            out[given * 2] = out[given * 2 + 1] = int16_t(next_ + 1);
        return given;
    }
    bool rewind() override {
        next_ = 0;
        // The counter lives in the test because the mixer takes ownership of the track; it may be
        // null when nobody counts.
        if (rewinds_) ++*rewinds_;
        return true;
    }

private:
    std::size_t frames_;
    std::size_t next_ = 0;
    int* rewinds_;
};

std::shared_ptr<const PcmSound> constantSound(std::size_t frames, int16_t value) {
    auto sound = std::make_shared<PcmSound>();
    sound->samples.assign(frames * 2, value);
    return sound;
}

std::vector<int16_t> mix(AudioMixer& mixer, std::size_t frames) {
    // Filled with -1, so a frame the mixer leaves unwritten cannot pass for silence: the zeros
    // have to be written.
    std::vector<int16_t> out(frames * 2, -1);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, NothingPlayingIsSilence) {
    AudioMixer mixer;
    for (int16_t sample : mix(mixer, 64)) EXPECT_EQ(sample, 0);
    // Silent frames count as mixed too.
    EXPECT_EQ(mixer.framesMixed(), 64u);
}

TEST(AudioMixerTest, LoopingMusicStartsAgainFromItsFirstFrame) {
    AudioMixer mixer;
    int rewinds = 0;
    mixer.setMusic(std::make_unique<CountingTrack>(10, &rewinds), true);
    const std::vector<int16_t> out = mix(mixer, 25);
    // 25 frames of a 10-frame track are 1 to 10, 1 to 10 again, then 1 to 5: two rewinds, and a
    // position of 5 because it is counted within the current pass.
    for (std::size_t f = 0; f < 25; ++f) EXPECT_EQ(out[f * 2], int16_t(f % 10 + 1)) << f;
    EXPECT_EQ(rewinds, 2);
    EXPECT_EQ(mixer.musicPosition(), 5u);
    EXPECT_TRUE(mixer.musicPlaying());
}

TEST(AudioMixerTest, MusicThatDoesNotLoopEndsInSilence) {
    AudioMixer mixer;
    mixer.setMusic(std::make_unique<CountingTrack>(10), false);
    const std::vector<int16_t> out = mix(mixer, 16);
    // Frame 9 is the last of the track and holds 10; the rest of the same buffer has to be
    // silence.
    EXPECT_EQ(out[9 * 2], 10);
    EXPECT_EQ(out[10 * 2], 0);
    EXPECT_FALSE(mixer.musicPlaying());
}

TEST(AudioMixerTest, AnEmptyLoopingTrackEndsInsteadOfSpinning) {
    AudioMixer mixer;
    mixer.setMusic(std::make_unique<CountingTrack>(0), true);
    // This track rewinds successfully yet still gives 0 frames, so a mixer that kept rewinding
    // until the buffer was full would never return from here.
    mix(mixer, 16);
    EXPECT_FALSE(mixer.musicPlaying());
}

TEST(AudioMixerTest, PauseAndResumeKeepThePosition) {
    AudioMixer mixer;
    mixer.setMusic(std::make_unique<CountingTrack>(1000), true);
    mix(mixer, 100);
    mixer.pauseMusic();
    EXPECT_TRUE(mixer.musicPaused());
    EXPECT_FALSE(mixer.musicPlaying());
    for (int16_t sample : mix(mixer, 300)) EXPECT_EQ(sample, 0);
    EXPECT_EQ(mixer.musicPosition(), 100u);
    mixer.resumeMusic();
    const std::vector<int16_t> out = mix(mixer, 4);
    // The 300 silent frames used up none of the track: frame 100 comes next and holds 101, and
    // out[6] is the left sample of the fourth frame, 104.
    EXPECT_EQ(out[0], 101);
    EXPECT_EQ(out[6], 104);
    EXPECT_EQ(mixer.musicPosition(), 104u);
}

TEST(AudioMixerTest, ANewTrackStartsFromItsBeginningAndHandsTheOldOneBack) {
    AudioMixer mixer;
    mixer.setMusic(std::make_unique<CountingTrack>(1000), true);
    mix(mixer, 50);
    mixer.pauseMusic();
    std::unique_ptr<PcmStream> old = mixer.setMusic(std::make_unique<CountingTrack>(1000), true);
    EXPECT_NE(old, nullptr);
    // The pause belonged to the old track; the new one plays without a call to resumeMusic().
    EXPECT_TRUE(mixer.musicPlaying());
    EXPECT_EQ(mix(mixer, 1)[0], 1);
    EXPECT_NE(mixer.stopMusic(), nullptr);
    EXPECT_FALSE(mixer.musicPlaying());
    EXPECT_EQ(mix(mixer, 1)[0], 0);
}

TEST(AudioMixerTest, EffectsPlayOverTheMusicUntilTheyEnd) {
    AudioMixer mixer;
    mixer.setMusic(std::make_unique<CountingTrack>(1000), true);
    mixer.playEffect(1, constantSound(3, 100), false, 0.0f, 1.0f);
    mixer.playEffect(2, constantSound(5, 1000), false, 0.0f, 0.5f);
    EXPECT_EQ(mixer.effectsPlaying(), 2u);
    const std::vector<int16_t> out = mix(mixer, 6);
    // Frame 0 is music 1, plus 100 at full gain, plus 1000 at gain 0.5. By frame 3 the three-frame
    // sound is over, and by frame 5 only the music is left, holding 6.
    EXPECT_EQ(out[0], 1 + 100 + 500);
    EXPECT_EQ(out[3 * 2], 4 + 500);
    EXPECT_EQ(out[5 * 2], 6);
    EXPECT_EQ(mixer.effectsPlaying(), 0u);
}

TEST(AudioMixerTest, ALoopingEffectPlaysUntilStopped) {
    AudioMixer mixer;
    mixer.playEffect(7, constantSound(4, 200), true, 0.0f, 1.0f);
    mixer.playEffect(8, constantSound(400, 300), false, 0.0f, 1.0f);
    // The 4-frame sound goes round 25 times while the other has 300 of its 400 frames left, so
    // stopping effect 7 leaves exactly 300 to be heard.
    mix(mixer, 100);
    EXPECT_EQ(mixer.effectsPlaying(), 2u);
    mixer.stopEffect(7);
    EXPECT_EQ(mix(mixer, 1)[0], 300);
    mixer.stopAllEffects();
    EXPECT_EQ(mixer.effectsPlaying(), 0u);
    EXPECT_EQ(mix(mixer, 1)[0], 0);
}

// Pan lowers only the side it moves away from: at 0.5 the left is 1000 * (1 - 0.5) = 500 while the
// right stays at 1000.
TEST(AudioMixerTest, PanVolumeAndClipping) {
    const struct {
        const char* name;
        float pan;
        float gain;
        float volume;
        int16_t value;
        int16_t left, right;
    } cases[] = {
        {"centred", 0.0f, 1.0f, 1.0f, 1000, 1000, 1000},
        {"full left", -1.0f, 1.0f, 1.0f, 1000, 1000, 0},
        {"half right", 0.5f, 1.0f, 1.0f, 1000, 500, 1000},
        {"pan out of range is clamped", 3.0f, 1.0f, 1.0f, 1000, 0, 1000},
        {"effects volume", 0.0f, 1.0f, 0.25f, 1000, 250, 250},
        {"gain above one counts as one", 0.0f, 4.0f, 1.0f, 1000, 1000, 1000},
        {"louder than full scale clips", 0.0f, 1.0f, 1.0f, 30000, 32767, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer;
        mixer.setEffectsVolume(c.volume);
        mixer.playEffect(1, constantSound(2, c.value), false, c.pan, c.gain);
        // One effect cannot exceed full scale, since gain is capped at one, so clipping needs two:
        // 30000 + 30000 = 60000, held at 32767 rather than wrapping to a negative sample.
        if (c.value == 30000) mixer.playEffect(2, constantSound(2, c.value), false, c.pan, c.gain);
        const std::vector<int16_t> out = mix(mixer, 1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
}

TEST(AudioMixerTest, MusicVolumeScalesTheTrack) {
    AudioMixer mixer;
    mixer.setMusicVolume(0.5f);
    mixer.setMusic(std::make_unique<CountingTrack>(1000), true);
    const std::vector<int16_t> out = mix(mixer, 20);
    // Frame 19 holds 20, halved to 10. The volume was set before the track and still applies to
    // it.
    EXPECT_EQ(out[19 * 2], 10);
}

TEST(AudioMixerTest, ASoundWithoutFramesIsNotPlayed) {
    AudioMixer mixer;
    mixer.playEffect(1, nullptr, false, 0.0f, 1.0f);
    // The empty sound is marked as looping, so it would have no end to reach; like the null one,
    // it is turned away before any mixing.
    mixer.playEffect(2, std::make_shared<PcmSound>(), true, 0.0f, 1.0f);
    EXPECT_EQ(mixer.effectsPlaying(), 0u);
}

}  // namespace
