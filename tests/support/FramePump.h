#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Director.h"

namespace gktest {

// Runs 1/60 s frames until `done` answers true or the frame cap is reached; the short sleeps give a
// loopback server on another thread time to answer. Tests assert on the result, never on time.
inline bool pumpFramesUntil(const std::function<bool()>& done, int frameCap = 20000) {
    for (int i = 0; i < frameCap; ++i) {
        loom::Director::getInstance()->mainLoop(1.0 / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace gktest
