/*
 * Drives the game frame by frame on the calling thread until the frame count, the stop flag or the
 * director ends it. These conditions are checked between frames, so a frame once begun runs to its
 * end, afterFrame included.
 */
#include "desktop/FrameLoop.h"

#include <chrono>
#include <thread>

#include "bridge/StandInActivity.h"
#include "desktop/FramePacer.h"
#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"

namespace {

// An unpaced run would otherwise race through its frames before any server could answer.
const std::chrono::milliseconds kNetworkWait(1);

void runOneFrame(double dt) {
    gk::StandInActivity::pump();
    loom::Director::getInstance()->mainLoop(dt);
}

}  // namespace

uint64_t FrameLoop::run(uint64_t frames, bool paced, const std::atomic<bool>& stop,
                        const std::function<void()>& afterFrame, const std::function<bool()>& beforeFrame) {
    loom::Director* director = loom::Director::getInstance();
    uint64_t count = 0;
    FramePacer pacer(FramePacer::Clock::now());
    while ((frames == 0 || count < frames) && !stop.load() && !director->isEnded()) {
        // A refused frame is not counted, and the loop does not sleep here, so any waiting is up
        // to beforeFrame. The restart keeps the pause out of the next frame's time.
        if (beforeFrame && !beforeFrame()) {
            pacer.restart(FramePacer::Clock::now());
            continue;
        }
        // Read anew each frame, so a changed interval takes effect on the next one.
        double interval = director->getAnimationInterval();
        double dt = interval;
        if (paced) {
            std::this_thread::sleep_until(pacer.nextStart(interval));
            dt = pacer.start(FramePacer::Clock::now(), interval);
        } else if (loom::HttpClient::getInstance()->getPendingCount() > 0) {
            std::this_thread::sleep_for(kNetworkWait);
        }
        runOneFrame(dt);
        ++count;
        if (afterFrame) afterFrame();
    }
    return count;
}
