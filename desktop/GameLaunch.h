#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

#include "desktop/HeadlessPlayer.h"

// Starts the game through the library's load hook, as the phone's start-up glue does: the hook
// creates the application object, the device language goes to the engine, launching finishes and
// the frame loop runs, with a headless player printing what is on screen at each milestone and
// pressing Play on the sign-in scene, then playing its course. The run ends after the frames asked
// for, when `stop` turns true, or when the player has finished or is stuck. When the host stops,
// the game is sent to the background first, so it stores what it keeps, as when a phone puts the
// app away. With screenshots, the engine draws with OpenGL ES off screen and every milestone is
// kept as a picture. In a window the engine draws into it, a person plays with the mouse and keys
// (or the scripted player, when asked), and the game is heard; closing the window stops the host
// as Ctrl-C does.
class GameLaunch {
public:
    using LoadHook = void (*)(JNIEnv* env);

    // Where pictures of the milestones go ("": none), and every how many frames one more (0: none).
    struct Screenshots {
        std::string dir;
        uint64_t everyFrames = 0;
    };
    // The window to play in (none: headless, and the scripted player plays).
    struct Window {
        bool open = false;
        int width = 0;
        int height = 0;
        bool autoplay = false;
    };

    // The process exit code: 0 after a clean run, 1 when the game did not start (or screenshots
    // or a window were asked for and nothing can draw them), 3 when the player got stuck.
    static constexpr int kPlayerStuck = 3;
    static int run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                   std::ostream& out, std::ostream& err, const Screenshots& screenshots, const Window& window,
                   const HeadlessPlayer::Options& playerOptions = HeadlessPlayer::Options());
    static int run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                   std::ostream& out, std::ostream& err, const Screenshots& screenshots) {
        return run(hook, frames, paced, stop, out, err, screenshots, Window());
    }
    static int run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                   std::ostream& out, std::ostream& err) {
        return run(hook, frames, paced, stop, out, err, Screenshots());
    }
};
