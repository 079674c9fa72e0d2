#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>

// What the host shows while the game library has no load hook yet: the device facts the activity
// reports through the library's bridge, a payload cipher round trip and a store purchase through
// the frame loop, a stage of the pack played step by step on the game's boards, then more frames
// and the tree they leave. Secrets and the device id are never printed.
class PreviewRun {
public:
    // The payload key is the game's, as the host filled it in.
    static void run(uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out);

private:
    static void showFacts(std::ostream& out);
    static void showCipher(std::ostream& out);
    static void showPurchase(std::ostream& out);
    static void showScene(uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out);
};
