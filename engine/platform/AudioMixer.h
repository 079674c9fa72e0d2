#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/PcmSound.h"

namespace loom {

// Mixes the music channel and the playing effects into 16-bit stereo frames, as the sound
// device asks for them. Music is a stream that loops or ends; effects are shared sounds played
// from memory, each with its id, pan, gain and loop. It knows nothing of devices or threads: the
// sound backend (sound/SdlAudio) calls it under the device's lock, tests call `mix` directly.
class AudioMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // The new track plays from its start. The stream that played before is handed back, so the
    // caller can close its file outside the device's lock.
    std::unique_ptr<PcmStream> setMusic(std::unique_ptr<PcmStream> stream, bool loop);
    std::unique_ptr<PcmStream> stopMusic();
    void pauseMusic();
    void resumeMusic();
    // A track is set, not paused and not at its end.
    bool musicPlaying() const;
    bool musicPaused() const { return music_ && paused_; }
    // Frames into the track (back to 0 when it loops).
    uint64_t musicPosition() const { return position_; }

    // `pan` from -1 (left) to 1 (right), `gain` from 0 to 1. A sound of no frames is not played.
    void playEffect(unsigned id, std::shared_ptr<const PcmSound> sound, bool loop, float pan, float gain);
    void stopEffect(unsigned id);
    void stopAllEffects();
    std::size_t effectsPlaying() const { return effects_.size(); }

    void setMusicVolume(float volume) { musicVolume_ = volume; }
    void setEffectsVolume(float volume) { effectsVolume_ = volume; }

    // Fills `frames` stereo frames; silence where nothing plays. Louder than full scale clips.
    void mix(int16_t* out, std::size_t frames);
    uint64_t framesMixed() const { return framesMixed_; }

private:
    struct Voice {
        unsigned id;
        std::shared_ptr<const PcmSound> sound;
        std::size_t next;
        bool loop;
        float left, right;
    };
    void mixMusic(std::size_t frames);
    void mixEffects(std::size_t frames);

    std::unique_ptr<PcmStream> music_;
    bool loop_ = false;
    bool paused_ = false;
    bool ended_ = false;
    uint64_t position_ = 0;
    std::vector<Voice> effects_;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    std::vector<float> sum_;
    std::vector<int16_t> chunk_;
    uint64_t framesMixed_ = 0;
};

}  // namespace loom
