#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The desktop host's command line. Used by the host's main and its tests.
class HostOptions {
public:
    // 0: run paced at the frame interval until the game ends or the host is stopped.
    uint64_t frames = 0;
    std::string configPath;
    bool offline = false;
    // Where the pictures of what the player sees go ("": none).
    std::string screenshotDir;
    // With a screenshot folder: also a picture every this many frames (0: only the milestones).
    uint64_t screenshotEvery = 0;
    // Auto: a window when a display is there, else headless.
    enum class Display { Auto, Window, Headless };
    Display display = Display::Auto;
    // --size WxH (0 x 0: the phone-like default) and --landscape.
    int width = 0;
    int height = 0;
    bool landscape = false;
    // The scripted player plays in a window too (headless it always does).
    bool autoplay = false;
    bool help = false;
    // The scripted player clears the stages of episodes 1..episodes.
    int episodes = 2;
    // Only the milestone lines, without the trees of the scenes and popups.
    bool quiet = false;

    // False with `error` set for anything it does not understand.
    bool parse(const std::vector<std::string>& arguments, std::string* error);

    static const char* usage();
};
