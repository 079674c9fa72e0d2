#pragma once

#include <string>

#include "foundation/BgmType.h"

// The one way the game plays its background music and sound effects. It remembers the current
// scene's track, whether music is playing (a paused track still counts), and the player's two
// switches, kept in the stored settings so they survive restarts. Scenes pick the music, buttons
// and boards play effects, the settings screens and the option bar flip the switches, and the app
// stops and resumes music around the background.
class SoundManager {
public:
    static SoundManager* getInstance();

    // At launch: forgets the music state, reads the switches and preloads every track and effect.
    void initSound();

    // Nothing when effects are off.
    void playSound(const std::string& path, bool loop);
    // The scene's music: with music off it is only remembered, so switching music on starts it;
    // the same track already playing (or paused) resumes; any other starts from its beginning.
    void playBgm(int type, float unused = 0);
    // Stops the effects that play and pauses the music; the track still counts as playing.
    void pauseBgm();
    // With music on: the paused track goes on, or, when none is playing, the scene's track starts.
    void resumeBgm();
    void stopBgm();
    void stopSound();

    // Both choices are written to disk at once, so a killed process keeps them. The caller then
    // resumes or pauses the music itself.
    void setBgmEnabled(bool enabled);
    void setSoundEnabled(bool enabled);
    // The music and effects switches of the settings and the option bar: the stored choice flips
    // and the music follows it at once.
    void flipBgm();
    void flipSound();

    // Not used by any screen.
    void start();
    void stop();
    void bgmFadeOut() {}

    // The track file of a music type; empty outside BGM_GAME..BGM_PUZZLE.
    static std::string trackFor(int type);

    int bgmType = BGM_NONE;
    bool bgmPlaying = false;
    bool soundEnabled = true;
    bool bgmEnabled = true;

    static SoundManager* m_Instance;

private:
    SoundManager() = default;
    // Starts the track of `bgmType` from its beginning, looping; nothing for an unknown type.
    void startTrack();
};
