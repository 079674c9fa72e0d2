/*
 * Mixes one music stream and a set of effect voices into interleaved 16-bit stereo. Each mix call
 * clears a float buffer, adds the music and then the effects, and converts the sum at the end.
 * These methods take no lock, so the caller must keep mix and the control calls from overlapping.
 */
#include "engine/platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace loom {

namespace {
float clampUnit(float v, float low) {
    if (!(v >= low)) return low;  // also NaN
    return v > 1.0f ? 1.0f : v;
}
}  // namespace

std::unique_ptr<PcmStream> AudioMixer::setMusic(std::unique_ptr<PcmStream> stream, bool loop) {
    // The old stream goes back to the caller, who thereby decides when and where it is destroyed.
    std::unique_ptr<PcmStream> old = std::move(music_);
    music_ = std::move(stream);
    loop_ = loop;
    paused_ = false;
    ended_ = false;
    position_ = 0;
    return old;
}

std::unique_ptr<PcmStream> AudioMixer::stopMusic() {
    return setMusic(nullptr, false);
}

void AudioMixer::pauseMusic() {
    if (music_) paused_ = true;
}

void AudioMixer::resumeMusic() {
    paused_ = false;
}

bool AudioMixer::musicPlaying() const {
    return music_ && !paused_ && !ended_;
}

void AudioMixer::playEffect(unsigned id, std::shared_ptr<const PcmSound> sound, bool loop, float pan,
                            float gain) {
    if (!sound || sound->frames() == 0) return;
    pan = clampUnit(pan, -1.0f);
    gain = clampUnit(gain, 0.0f);
    // Centred plays both sides at full gain; a pan turns the far side down.
    effects_.push_back({id, std::move(sound), 0, loop, gain * std::min(1.0f, 1.0f - pan),
                        gain * std::min(1.0f, 1.0f + pan)});
}

void AudioMixer::stopEffect(unsigned id) {
    // Several voices may share an id, and all of them stop.
    effects_.erase(
        std::remove_if(effects_.begin(), effects_.end(), [id](const Voice& v) { return v.id == id; }),
        effects_.end());
}

void AudioMixer::stopAllEffects() {
    effects_.clear();
}

void AudioMixer::mix(int16_t* out, std::size_t frames) {
    sum_.assign(frames * kChannels, 0.0f);
    mixMusic(frames);
    mixEffects(frames);
    for (std::size_t i = 0; i < sum_.size(); ++i)
        out[i] = int16_t(std::lround(std::max(-32768.0f, std::min(32767.0f, sum_[i]))));
    framesMixed_ += frames;
}

void AudioMixer::mixMusic(std::size_t frames) {
    if (!musicPlaying()) return;
    chunk_.resize(frames * kChannels);
    std::size_t filled = 0;
    bool rewound = false;
    while (filled < frames) {
        std::size_t got = music_->read(chunk_.data() + filled * kChannels, frames - filled);
        if (got == 0) {
            // A track that gives nothing right after a rewind is empty: it ends instead of spinning.
            if (!loop_ || rewound || !music_->rewind()) {
                ended_ = true;
                break;
            }
            // Cleared again by the next successful read, so a short track can loop several times
            // in one call. With 200 frames left of 512 wanted, it reads 200, rewinds and continues
            // with the remaining 312.
            rewound = true;
            position_ = 0;
            continue;
        }
        rewound = false;
        filled += got;
        position_ += got;
    }
    for (std::size_t i = 0; i < filled * kChannels; ++i) sum_[i] += float(chunk_[i]) * musicVolume_;
}

void AudioMixer::mixEffects(std::size_t frames) {
    for (Voice& voice : effects_) {
        const std::vector<int16_t>& samples = voice.sound->samples;
        const std::size_t length = voice.sound->frames();
        for (std::size_t f = 0; f < frames && voice.next < length;) {
            sum_[f * 2] += float(samples[voice.next * 2]) * voice.left * effectsVolume_;
            sum_[f * 2 + 1] += float(samples[voice.next * 2 + 1]) * voice.right * effectsVolume_;
            ++f;
            // A looping voice wraps at once and so never rests at length; a finished one stays
            // there, which is how the erase below recognises it.
            if (++voice.next == length && voice.loop) voice.next = 0;
        }
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const Voice& v) { return v.next >= v.sound->frames(); }),
                   effects_.end());
}

}  // namespace loom
