#pragma once

#include <memory>
#include <ostream>

#include "desktop/GameLaunch.h"

class GameWindow;
namespace loom {
class SdlAudio;
}

// The window and the speakers of a windowed run, as the host's game launch opens them before the
// game starts; nothing in a headless run (or in a build without SDL2, which then says so).
class HostScreen {
public:
    HostScreen();
    ~HostScreen();
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    // True when nothing was asked or the window opened (sound is a bonus: without it the run
    // goes on silent). An unpaced run gets no vsync.
    bool open(const GameLaunch::Window& asked, bool paced, std::ostream& out, std::ostream& err);
    // Before every frame: false while the game is in the background.
    bool beforeFrame();
    bool closed() const;
    bool away() const;
    // The game's own title on the window, once the game made its view.
    void titleFromGame();

private:
    void openSound(std::ostream& out, std::ostream& err);

#ifdef LOOM_HAVE_WINDOW
    std::unique_ptr<GameWindow> window_;
#endif
#ifdef LOOM_HAVE_SOUND
    std::unique_ptr<loom::SdlAudio> audio_;
#endif
};
