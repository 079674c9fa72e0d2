#include "engine/platform/sound/SdlAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/platform/sound/Mp3Decoder.h"
#include "engine/services/FileUtils.h"

namespace loom {

namespace {
// About 23 ms a callback: short enough that a click sounds with the tap.
const Uint16 kDeviceFrames = 1024;

std::string fullPath(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

// The drivers to try in turn: the one named in $SDL_AUDIODRIVER, else the sound servers, then
// ALSA where there is a sound card (without one ALSA fills the terminal with complaints), and
// last the dummy driver, which plays into nothing at the pace of a real card.
std::vector<const char*> driversToTry() {
    std::vector<const char*> drivers;
    const char* named = std::getenv("SDL_AUDIODRIVER");
    if (named && *named) {
        drivers.push_back(nullptr);
    } else {
        drivers = {"pipewire", "pulseaudio"};
        std::error_code failed;
        if (std::filesystem::is_directory("/dev/snd", failed)) drivers.push_back("alsa");
    }
    drivers.push_back("dummy");
    return drivers;
}

// The last subsystem gone, SDL lets go of what it keeps for the whole process too.
void stopAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

// Holds the device's lock: the mixer is not touched while SDL's thread mixes.
class SdlAudio::Lock {
public:
    explicit Lock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }

private:
    uint32_t device_;
};

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    for (const char* driver : driversToTry())
        if (audio->start(driver, error)) return audio;
    return nullptr;
}

bool SdlAudio::start(const char* driver, std::string* error) {
    // The hint outranks $SDL_AUDIODRIVER, so the fallback is the dummy driver whatever was asked.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio driver: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts to whatever the card takes; the mixer always speaks its own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        stopAudio();
        return false;
    }
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    stopAudio();
}

void SdlAudio::fill(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const std::size_t frames = std::size_t(bytes) / (sizeof(int16_t) * AudioMixer::kChannels);
    audio->mixer_.mix(reinterpret_cast<int16_t*>(stream), frames);
}

// Music is streamed: nothing is kept ahead of its play.
void SdlAudio::preloadMusic(const std::string&) {}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    std::unique_ptr<PcmStream> stream = Mp3Decoder::openStream(fullPath(path));
    std::unique_ptr<PcmStream> old;
    {
        Lock lock(device_);
        old = mixer_.setMusic(std::move(stream), loop);
    }
}

void SdlAudio::pauseMusic() {
    Lock lock(device_);
    mixer_.pauseMusic();
}

void SdlAudio::resumeMusic() {
    Lock lock(device_);
    mixer_.resumeMusic();
}

void SdlAudio::stopMusic() {
    std::unique_ptr<PcmStream> old;
    {
        Lock lock(device_);
        old = mixer_.stopMusic();
    }
}

void SdlAudio::preloadEffect(const std::string& path) {
    sound(path);
}

// The engine always asks for pitch 1; the mixer plays every effect at its own pitch.
void SdlAudio::playEffect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    std::shared_ptr<const PcmSound> decoded = sound(path);
    if (!decoded) return;
    Lock lock(device_);
    mixer_.playEffect(id, std::move(decoded), loop, pan, gain);
}

void SdlAudio::stopEffect(unsigned id) {
    Lock lock(device_);
    mixer_.stopEffect(id);
}

void SdlAudio::stopAllEffects() {
    Lock lock(device_);
    mixer_.stopAllEffects();
}

void SdlAudio::setMusicVolume(float volume) {
    Lock lock(device_);
    mixer_.setMusicVolume(volume);
}

void SdlAudio::setEffectsVolume(float volume) {
    Lock lock(device_);
    mixer_.setEffectsVolume(volume);
}

std::shared_ptr<const PcmSound> SdlAudio::sound(const std::string& path) {
    auto found = sounds_.find(path);
    if (found != sounds_.end()) return found->second;
    // A file that does not decode is remembered as such and not read again at every play.
    std::shared_ptr<const PcmSound> decoded = Mp3Decoder::decodeFile(fullPath(path));
    sounds_[path] = decoded;
    return decoded;
}

bool SdlAudio::musicPlaying() const {
    Lock lock(device_);
    return mixer_.musicPlaying();
}

uint64_t SdlAudio::musicPosition() const {
    Lock lock(device_);
    return mixer_.musicPosition();
}

std::size_t SdlAudio::effectsPlaying() const {
    Lock lock(device_);
    return mixer_.effectsPlaying();
}

uint64_t SdlAudio::framesPlayed() const {
    Lock lock(device_);
    return mixer_.framesMixed();
}

std::size_t SdlAudio::soundsKept() const {
    std::size_t kept = 0;
    for (const auto& entry : sounds_) kept += entry.second ? 1 : 0;
    return kept;
}

}  // namespace loom
