#pragma once

#include <string>
#include <vector>

namespace loom {

// What the game asked the audio engine to do, one entry per call.
enum class AudioOp {
    PreloadMusic,
    PlayMusic,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    IsMusicPlaying,
    PreloadEffect,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    SetMusicVolume,
    SetEffectsVolume,
};

struct AudioCall {
    AudioOp op = AudioOp::PreloadMusic;
    std::string path;       // music or effect file, when the call names one
    bool loop = false;      // PlayMusic, PlayEffect
    float pitch = 1.0f;     // PlayEffect
    float pan = 0.0f;       // PlayEffect
    float gain = 1.0f;      // PlayEffect
    float volume = 1.0f;    // SetMusicVolume, SetEffectsVolume (after clamping to 0..1)
    unsigned effectId = 0;  // PlayEffect (the id handed back), StopEffect
    bool answer = false;    // IsMusicPlaying
};

class AudioBackend;

// One music channel and any number of effects. It keeps the state a player would hear (which
// track, paused or not, which effects run) and records every call in order, so tests can assert
// what the sound code asked for; with a backend installed (the desktop host's speakers) every
// call is also played. Used by the game's sound manager.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Not owned; null for silence. The backend outlives its use here (the host clears it first).
    void setBackend(AudioBackend* backend) { backend_ = backend; }
    AudioBackend* getBackend() const { return backend_; }

    void preloadBackgroundMusic(const std::string& path);
    // Starts the track from its beginning, replacing whatever played.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic(bool releaseData = false);
    // A track is started and not paused. Headless a track never ends by itself.
    bool isBackgroundMusicPlaying();

    void preloadEffect(const std::string& path);
    // Returns the new effect's id (never 0).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned effectId);
    void stopAllEffects();

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // --- what a listener would hear (tests)
    const std::string& getCurrentMusic() const { return music_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool isMusicPaused() const { return musicStarted_ && musicPaused_; }
    bool isEffectPlaying(unsigned effectId) const;
    std::size_t getPlayingEffectCount() const { return effects_.size(); }
    bool isMusicPreloaded(const std::string& path) const;
    bool isEffectPreloaded(const std::string& path) const;

    const std::vector<AudioCall>& getCalls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Silence, forget preloads, volumes back to 1, empty record (tests). A backend stays
    // installed, silenced too.
    void reset();

private:
    AudioEngine() = default;
    AudioCall& record(AudioOp op, const std::string& path = {});

    struct PlayingEffect {
        unsigned id;
        std::string path;
        bool loop;
    };

    AudioBackend* backend_ = nullptr;
    std::vector<AudioCall> calls_;
    std::vector<std::string> preloadedMusic_, preloadedEffects_;
    std::vector<PlayingEffect> effects_;
    std::string music_;
    bool musicStarted_ = false, musicPaused_ = false, musicLoop_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

}  // namespace loom
