/*
 * Models one music channel and a list of running effects, and passes sound requests on to a
 * backend when one is installed. A request is logged in calls_ and applied to the model before the
 * backend hears of it, so the model reads the same with or without a backend. Preload lists and
 * the playing state are bookkeeping of what was asked for; nothing is read back from the backend.
 * reset returns all of it to the starting state without logging.
 */
#include "engine/services/AudioEngine.h"

#include "engine/core/Director.h"
#include "engine/services/AudioBackend.h"

#include <algorithm>

namespace loom {

namespace {
float clampVolume(float v) {
    // Each comparison with NaN is false, so the negated test catches it together with the
    // negatives: -0.2 and NaN give 0, 1.5 gives 1 below.
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

bool listed(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = Director::clearedOnReset(new AudioEngine(), &AudioEngine::reset);
    return instance;
}

// The reference points into calls_ and is good only until the next record or clearCalls, so
// callers fill in the extra fields at once.
AudioCall& AudioEngine::record(AudioOp op, const std::string& path) {
    AudioCall call;
    call.op = op;
    call.path = path;
    calls_.push_back(call);
    return calls_.back();
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record(AudioOp::PreloadMusic, path);
    // The path is listed once however often it is preloaded, while every request is still logged
    // and forwarded.
    if (!listed(preloadedMusic_, path)) preloadedMusic_.push_back(path);
    if (backend_) backend_->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record(AudioOp::PlayMusic, path).loop = loop;
    music_ = path;
    musicLoop_ = loop;
    musicStarted_ = true;
    // A track started while another was paused counts as playing.
    musicPaused_ = false;
    if (backend_) backend_->playMusic(path, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    record(AudioOp::PauseMusic, music_);
    // With no track started the flag stays off, but the call is still logged and forwarded.
    if (musicStarted_) musicPaused_ = true;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record(AudioOp::ResumeMusic, music_);
    if (musicStarted_) musicPaused_ = false;
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record(AudioOp::StopMusic, music_);
    // Only the track named last is forgotten; other preloads stay. music_ keeps its name after the
    // stop, so a later pause or resume is logged with it.
    if (releaseData)
        preloadedMusic_.erase(std::remove(preloadedMusic_.begin(), preloadedMusic_.end(), music_),
                              preloadedMusic_.end());
    musicStarted_ = false;
    musicPaused_ = false;
    if (backend_) backend_->stopMusic();
}

// Unlike the const queries below, this one leaves an entry in the log, together with the answer it
// gave.
bool AudioEngine::isBackgroundMusicPlaying() {
    bool playing = musicStarted_ && !musicPaused_;
    record(AudioOp::IsMusicPlaying, music_).answer = playing;
    return playing;
}

void AudioEngine::preloadEffect(const std::string& path) {
    record(AudioOp::PreloadEffect, path);
    if (!listed(preloadedEffects_, path)) preloadedEffects_.push_back(path);
    if (backend_) backend_->preloadEffect(path);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextEffectId_++;
    // The unsigned counter wraps to 0 after its largest value; skipping 0 keeps it free to mean no
    // effect.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    AudioCall& call = record(AudioOp::PlayEffect, path);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.effectId = id;
    effects_.push_back({id, path, loop});
    if (backend_) backend_->playEffect(id, path, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned effectId) {
    // Looked up before logging, so the entry can carry the path; an unknown id is logged with an
    // empty one. record touches only calls_, so the iterator is still good for the erase.
    auto it = std::find_if(effects_.begin(), effects_.end(),
                           [effectId](const PlayingEffect& e) { return e.id == effectId; });
    AudioCall& call = record(AudioOp::StopEffect, it != effects_.end() ? it->path : std::string());
    call.effectId = effectId;
    if (it != effects_.end()) effects_.erase(it);
    if (backend_) backend_->stopEffect(effectId);
}

void AudioEngine::stopAllEffects() {
    record(AudioOp::StopAllEffects);
    effects_.clear();
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(AudioOp::SetMusicVolume).volume = musicVolume_;
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioOp::SetEffectsVolume).volume = effectsVolume_;
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

// An effect counts as playing from playEffect until it is stopped or the engine is reset, even a
// short one that does not loop.
bool AudioEngine::isEffectPlaying(unsigned effectId) const {
    return std::any_of(effects_.begin(), effects_.end(),
                       [effectId](const PlayingEffect& e) { return e.id == effectId; });
}

bool AudioEngine::isMusicPreloaded(const std::string& path) const {
    return listed(preloadedMusic_, path);
}
bool AudioEngine::isEffectPreloaded(const std::string& path) const {
    return listed(preloadedEffects_, path);
}

void AudioEngine::reset() {
    calls_.clear();
    preloadedMusic_.clear();
    preloadedEffects_.clear();
    effects_.clear();
    music_.clear();
    musicStarted_ = musicPaused_ = musicLoop_ = false;
    musicVolume_ = effectsVolume_ = 1.0f;
    // Ids start over, so one kept from before the reset can match a new effect.
    nextEffectId_ = 1;
    if (backend_) {
        backend_->stopMusic();
        backend_->stopAllEffects();
        backend_->setMusicVolume(1.0f);
        backend_->setEffectsVolume(1.0f);
    }
}

}  // namespace loom
