#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/AudioMixer.h"
#include "engine/services/AudioBackend.h"

namespace loom {

// The audio engine's speakers on the desktop: an SDL2 audio device fed by the mixer. Effects are
// decoded once (at preload, else at their first play) and kept in memory; music is streamed from
// its file. With no sound card, or none that opens, SDL's dummy driver takes the sound, so
// nothing blocks and nothing fails. A missing or unreadable file is skipped. SDL calls the mixer
// on its own thread; every change here holds the device's lock for the moment it takes.
class SdlAudio : public AudioBackend {
public:
    // Null, with the reason, only when not even SDL's dummy driver starts.
    static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // "pulseaudio", "alsa", ... or "dummy".
    const std::string& driverName() const { return driver_; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadEffect(const std::string& path) override;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    // --- what the device plays (tests)
    bool musicPlaying() const;
    uint64_t musicPosition() const;
    std::size_t effectsPlaying() const;
    uint64_t framesPlayed() const;
    // Effects decoded and kept.
    std::size_t soundsKept() const;

private:
    SdlAudio() = default;
    bool start(const char* driver, std::string* error);
    // The decoded effect, decoded now if it is new; null for a file that cannot be played.
    std::shared_ptr<const PcmSound> sound(const std::string& path);
    static void fill(void* self, uint8_t* stream, int bytes);

    class Lock;
    uint32_t device_ = 0;
    std::string driver_;
    AudioMixer mixer_;
    std::map<std::string, std::shared_ptr<const PcmSound>> sounds_;
};

}  // namespace loom
