#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/platform/sound/SdlAudio.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "support/TestEnvironment.h"

namespace {

using loom::SdlAudio;

// The device plays in real time on SDL's thread (here the dummy driver, as on a machine without
// a sound card): a test waits for what it needs to have been played, never for a fixed time.
bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        std::string error;
        audio = SdlAudio::open(&error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override { loom::AudioEngine::getInstance()->setBackend(nullptr); }
    // Until the device asked for `frames` more.
    bool played(uint64_t frames) {
        const uint64_t from = audio->framesPlayed();
        return waitFor([&] { return audio->framesPlayed() >= from + frames; });
    }

    TestEnvironment env;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, WithoutASoundCardTheDummyDriverPlays) {
    EXPECT_EQ(audio->driverName(), "dummy");
    audio->playMusic("sound/game/game_bgm.mp3", true);
    audio->playEffect(1, "sound/game/button_click.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(played(4096));
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_GT(audio->musicPosition(), 0u);
}

TEST_F(SdlAudioTest, MusicLoopsOnTheDevice) {
    // The click is about a tenth of a second: played as a looping track it starts over and over.
    audio->playMusic("sound/game/button_click.mp3", true);
    ASSERT_TRUE(played(4 * loom::AudioMixer::kRate / 10));
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_LT(audio->musicPosition(), uint64_t(loom::AudioMixer::kRate / 5));
}

TEST_F(SdlAudioTest, PauseAndResumeKeepThePosition) {
    audio->playMusic("sound/stage/logic_bgm.mp3", true);
    ASSERT_TRUE(waitFor([&] { return audio->musicPosition() > 0; }));
    audio->pauseMusic();
    const uint64_t paused = audio->musicPosition();
    ASSERT_TRUE(played(3000));
    EXPECT_EQ(audio->musicPosition(), paused);
    EXPECT_FALSE(audio->musicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(waitFor([&] { return audio->musicPosition() > paused; }));
}

TEST_F(SdlAudioTest, EffectsAreDecodedOnceAndMissingFilesAreSkipped) {
    audio->preloadEffect("sound/game/button_click.mp3");
    audio->preloadEffect("sound/game/button_click.mp3");
    audio->preloadEffect("sound/none/missing.mp3");
    EXPECT_EQ(audio->soundsKept(), 1u);
    audio->playEffect(1, "sound/none/missing.mp3", false, 1.0f, 0.0f, 1.0f);
    audio->playEffect(2, "sound/stage/item_stone.mp3", true, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(audio->soundsKept(), 2u) << "an effect played before its preload is decoded then";
    EXPECT_EQ(audio->effectsPlaying(), 1u);
    audio->stopEffect(2);
    EXPECT_EQ(audio->effectsPlaying(), 0u);
    audio->playMusic("sound/none/missing.mp3", true);
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_TRUE(played(2048)) << "the device plays on";
}

// What the game asks the engine's audio engine reaches the device, and the recorder still records.
TEST_F(SdlAudioTest, TheAudioEnginePlaysThroughTheDevice) {
    loom::AudioEngine* engine = loom::AudioEngine::getInstance();
    engine->setBackend(audio.get());
    engine->preloadEffect("sound/stage/put_piece.mp3");
    EXPECT_EQ(audio->soundsKept(), 1u);
    engine->playBackgroundMusic("sound/puzzle/puzzle_bgm.mp3", true);
    engine->playEffect("sound/stage/put_piece.mp3", true);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(audio->effectsPlaying(), 1u);
    engine->pauseBackgroundMusic();
    engine->stopAllEffects();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(audio->effectsPlaying(), 0u);
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(engine->getCalls().size(), 6u) << "the recorder keeps every call";
    engine->reset();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(engine->getBackend(), audio.get());
}

}  // namespace
