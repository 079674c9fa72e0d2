#include "desktop/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "bridge/StandInActivity.h"
#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame that took longer than this (a debugger stop, a suspended laptop) counts as this long,
// so timers do not jump.
const double kLongestFrame = 0.25;
// An unpaced run would otherwise race through its frames before any server could answer.
const std::chrono::milliseconds kNetworkWait(1);

void runOneFrame(double dt) {
    gk::StandInActivity::pump();
    loom::Director::getInstance()->mainLoop(dt);
}

}  // namespace

uint64_t FrameLoop::run(uint64_t frames, bool paced, const std::atomic<bool>& stop,
                        const std::function<void()>& afterFrame) {
    loom::Director* director = loom::Director::getInstance();
    uint64_t count = 0;
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    while ((frames == 0 || count < frames) && !stop.load() && !director->isEnded()) {
        double interval = director->getAnimationInterval();
        double dt = interval;
        if (paced) {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
            Clock::time_point now = Clock::now();
            dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
            last = now;
            // Behind by more than a frame: start pacing again from now instead of racing to catch up.
            if (now - next > std::chrono::duration<double>(interval)) next = now;
        } else if (loom::HttpClient::getInstance()->getPendingCount() > 0) {
            std::this_thread::sleep_for(kNetworkWait);
        }
        runOneFrame(dt);
        ++count;
        if (afterFrame) afterFrame();
    }
    return count;
}
