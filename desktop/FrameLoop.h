#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// The frame loop of the desktop host: each frame first lets the activity deliver its queued
// callbacks (on this thread, as the phone's activity does on the render thread), then runs one
// engine frame. Paced at the director's frame interval (FramePacer), or as fast as possible for a
// fixed number of frames, waiting a millisecond a frame while a network transfer is in flight so
// that a server can answer within the run.
class FrameLoop {
public:
    // Runs `frames` frames (0: no limit) until the director ends or `stop` turns true. A paced run
    // hands the engine the time that really passed; an unpaced one the frame interval. Returns the
    // number of frames run. `afterFrame`, when set, runs after each frame; `beforeFrame` before
    // each (a window's events): when it answers false the game is in the background, no frame
    // runs and pacing starts over once it is back.
    static uint64_t run(uint64_t frames, bool paced, const std::atomic<bool>& stop,
                        const std::function<void()>& afterFrame = nullptr,
                        const std::function<bool()>& beforeFrame = nullptr);
};
