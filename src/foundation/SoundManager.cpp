/*
 * Plays looping background music and sound effects through the engine's audio service, gated by
 * two switches that are read from and written to the stored settings. A music request lands in
 * bgmType, startTrack turns that number into a file, and bgmPlaying tells playBgm and resumeBgm
 * whether to continue the current track or begin it again. initSound belongs before the first
 * request, since it resets this state, reads the switches and preloads the audio files.
 */
#include "foundation/SoundManager.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/Settings.h"

SoundManager* SoundManager::m_Instance = nullptr;

namespace {

const char* const kBgmEnabledKey = "bgm_enabled";
const char* const kSoundEnabledKey = "sound_enabled";

// In BgmType order.
const char* const kTracks[] = {
    "sound/game/game_bgm.mp3",
    "sound/stage/logic_bgm.mp3",
    "sound/puzzle/puzzle_bgm.mp3",
};

// Every effect the game plays, loaded at launch so the first play does not stall. The stage track
// is loaded as an effect too.
const char* const kEffects[] = {
    "sound/puzzle/put_piece.mp3",        "sound/game/button_click.mp3", "sound/game/piece_earn.mp3",
    "sound/stage/logic_bgm.mp3",         "sound/stage/item_broom.mp3",  "sound/stage/item_potion.mp3",
    "sound/stage/item_randomviewer.mp3", "sound/stage/item_stone.mp3",  "sound/stage/place_wrong.mp3",
    "sound/stage/put_piece.mp3",         "sound/stage/stage_clear.mp3", "sound/stage/stage_failed.mp3",
    "sound/stage/stage_success.mp3",
};

loom::AudioEngine* audio() {
    return loom::AudioEngine::getInstance();
}

void storeChoice(const char* key, bool enabled) {
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setBool(key, enabled);
    settings->flush();
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    // Created on first use; nothing here deletes it.
    if (!m_Instance) m_Instance = new SoundManager();
    return m_Instance;
}

std::string SoundManager::trackFor(int type) {
    // The check keeps the index inside kTracks. A new music type needs a table entry at the
    // matching place and, if it comes last, a new upper bound here.
    if (type < BGM_GAME || type > BGM_PUZZLE) return {};
    return kTracks[type - BGM_GAME];
}

void SoundManager::initSound() {
    bgmType = BGM_NONE;
    bgmPlaying = false;
    loom::Settings* settings = loom::Settings::getInstance();
    bgmEnabled = settings->getBool(kBgmEnabledKey, true);
    soundEnabled = settings->getBool(kSoundEnabledKey, true);
    for (const char* track : kTracks) audio()->preloadBackgroundMusic(track);
    for (const char* effect : kEffects) audio()->preloadEffect(effect);
}

void SoundManager::playSound(const std::string& path, bool loop) {
    if (soundEnabled) audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::startTrack() {
    std::string track = trackFor(bgmType);
    if (!track.empty()) audio()->playBackgroundMusic(track, true);
}

void SoundManager::playBgm(int type, float /*unused*/) {
    // With music off the request still replaces bgmType, and clearing bgmPlaying makes a later
    // resumeBgm start this track from its beginning instead of resuming the previous one.
    if (!bgmEnabled) {
        audio()->stopBackgroundMusic();
        bgmPlaying = false;
        bgmType = type;
        return;
    }
    // The type alone is not enough: after stopBgm it still matches, but there is no paused track
    // to go on with, so the track is started anew.
    if (type == bgmType && bgmPlaying) {
        audio()->resumeBackgroundMusic();
        return;
    }
    bgmType = type;
    startTrack();
    bgmPlaying = true;
}

void SoundManager::pauseBgm() {
    audio()->stopAllEffects();
    // bgmPlaying is left as it is, which is how resumeBgm later knows to continue from the paused
    // position.
    if (audio()->isBackgroundMusicPlaying()) audio()->pauseBackgroundMusic();
}

void SoundManager::resumeBgm() {
    if (!bgmEnabled) return;
    if (bgmPlaying)
        audio()->resumeBackgroundMusic();
    else
        startTrack();
    bgmPlaying = true;
}

void SoundManager::stopBgm() {
    bgmPlaying = false;
    audio()->stopBackgroundMusic();
}

void SoundManager::stopSound() {
    audio()->stopAllEffects();
}

void SoundManager::setBgmEnabled(bool enabled) {
    bgmEnabled = enabled;
    storeChoice(kBgmEnabledKey, enabled);
}

void SoundManager::setSoundEnabled(bool enabled) {
    soundEnabled = enabled;
    storeChoice(kSoundEnabledKey, enabled);
}

void SoundManager::flipBgm() {
    setBgmEnabled(!bgmEnabled);
    // The flag has already been flipped, so this tests the new state; resumeBgm would return at
    // once if it ran before the switch was on.
    if (bgmEnabled)
        resumeBgm();
    else
        pauseBgm();
}

void SoundManager::flipSound() {
    setSoundEnabled(!soundEnabled);
}

void SoundManager::start() {
    if (!bgmEnabled) return;
    startTrack();
    bgmPlaying = true;
}

void SoundManager::stop() {
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic();
}
