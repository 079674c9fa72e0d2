#pragma once

#include <string>

namespace loom {

// What really makes the sound: the audio engine records every call and hands it on to the
// backend the host installed (engine/platform/sound/SdlAudio on the desktop). Without one the
// engine stays the silent recorder the tests read. Paths are the game's asset paths; a file that
// is missing or does not decode is skipped by the backend, never reported back to the game.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // `id` is the engine's id of this effect (never 0).
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;

    // 0 to 1, already clamped.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace loom
