#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <ostream>

// Starts the game through the library's load hook, as the phone's start-up glue does: the hook
// creates the application object, the device language goes to the engine, launching finishes and
// the frame loop runs, with a headless player printing what is on screen at each milestone and
// pressing Play on the sign-in scene. When the host stops, the game is sent to the background
// first, so it stores what it keeps, as when a phone puts the app away.
class GameLaunch {
public:
    using LoadHook = void (*)(JNIEnv* env);

    // The process exit code: 0 after a clean run, 1 when the game did not start.
    static int run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                   std::ostream& out, std::ostream& err);
};
