/*
 * Turns the command line into option fields in one pass from left to right, then checks the
 * combinations that need the whole line. Options with a value take the next argument and move the
 * index past it, and the number helpers write their result only on success. The first problem sets
 * the error text and ends the pass; fields set before it keep their new values, so the options are
 * meaningful only after parse returns true.
 */
#include "desktop/HostOptions.h"

#include <cerrno>
#include <cstdlib>

#include "core/GameConfig.h"

namespace {

// The most frames a scripted run may ask for (about 19 days of play at 60 per second).
const uint64_t kMostFrames = 100000000;

// Takes plain digits only, because strtoull by itself would also accept leading spaces, a sign or
// trailing text. Leading zeros pass, so "0060" gives 60, while "0" is refused.
bool parseFrameCount(const std::string& text, uint64_t* frames) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull leaves errno alone on success, so an old ERANGE must be cleared for the test below
    // to speak of this call.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value == 0 || value > kMostFrames) return false;
    *frames = value;
    return true;
}

// The two-character cap keeps atoi well within int; it also refuses "002", whatever its value.
bool parseEpisodeCount(const std::string& text, int* episodes) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::atoi(text.c_str());
    if (value < 1 || value > GameConfig::kEpisodeCount) return false;
    *episodes = value;
    return true;
}

// The largest window side --size takes.
const int kLargestSide = 16384;

// Splits at the first x: "640x1136" has it at 3, leaving "640" and "1136". Five digits a side are
// enough for kLargestSide and keep atoi in range, since 99999 fits an int. A second x, as in
// "1x2x3", stays in the height and fails the digit test.
bool parseSize(const std::string& text, int* width, int* height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 5 || text.size() - x - 1 > 5)
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    if (w.find_first_not_of("0123456789") != std::string::npos ||
        h.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int wide = std::atoi(w.c_str()), high = std::atoi(h.c_str());
    if (wide < 1 || high < 1 || wide > kLargestSide || high > kLargestSide) return false;
    *width = wide;
    *height = high;
    return true;
}

}  // namespace

bool HostOptions::parse(const std::vector<std::string>& arguments, std::string* error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a later bad option still makes the whole line fail.
            help = true;
        } else if (argument == "--offline") {
            offline = true;
        } else if (argument == "--quiet") {
            quiet = true;
        } else if (argument == "--episodes") {
            // hasValue is tested first, so ++i runs only when there is an argument to read; the
            // loop's own ++i then steps past the value.
            if (!hasValue || !parseEpisodeCount(arguments[++i], &episodes)) {
                *error = "--episodes needs a whole number of episodes from 1 to " +
                         std::to_string(GameConfig::kEpisodeCount);
                return false;
            }
        } else if (argument == "--frames") {
            if (!hasValue || !parseFrameCount(arguments[++i], &frames)) {
                *error = "--frames needs a whole number of frames from 1 to " + std::to_string(kMostFrames);
                return false;
            }
        } else if (argument == "--screenshots") {
            // An empty folder is refused here because an empty screenshotDir stands for no
            // pictures in the checks after the loop.
            if (!hasValue || arguments[i + 1].empty()) {
                *error = "--screenshots needs the folder the pictures go to";
                return false;
            }
            screenshotDir = arguments[++i];
        } else if (argument == "--screenshot-every") {
            if (!hasValue || !parseFrameCount(arguments[++i], &screenshotEvery)) {
                *error = "--screenshot-every needs a whole number of frames from 1 to " +
                         std::to_string(kMostFrames);
                return false;
            }
        } else if (argument == "--window" || argument == "--headless") {
            const Display asked = argument == "--window" ? Display::Window : Display::Headless;
            // Repeating the same option passes; only the opposite one fails, so --window --window
            // is accepted and --window --headless is not.
            if (display != Display::Auto && display != asked) {
                *error = "--window and --headless cannot go together";
                return false;
            }
            display = asked;
        } else if (argument == "--size") {
            if (!hasValue || !parseSize(arguments[++i], &width, &height)) {
                *error =
                    "--size needs a window size WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestSide);
                return false;
            }
        } else if (argument == "--landscape") {
            landscape = true;
        } else if (argument == "--autoplay") {
            autoplay = true;
        } else if (argument == "--config") {
            if (!hasValue || arguments[i + 1].empty()) {
                *error = "--config needs the path of a config file";
                return false;
            }
            configPath = arguments[++i];
        } else {
            *error = "unknown option \"" + argument + "\"";
            return false;
        }
    }
    // Checked after the loop so the two options may come in either order. The field starts at 0
    // and parseFrameCount refuses 0, so a value above 0 means the option was given.
    if (screenshotEvery > 0 && screenshotDir.empty()) {
        *error = "--screenshot-every needs --screenshots DIR";
        return false;
    }
    // The pictures are drawn off screen, frame by frame as the run keeps them.
    if (!screenshotDir.empty() && display == Display::Window) {
        *error = "--screenshots draws off screen; it cannot go with --window";
        return false;
    }
    return true;
}

// The adjacent pieces join into one string literal, so the pointer stays valid for the whole run.
// Defaults are written out by hand: "default 2" under --episodes repeats the initial value of
// episodes in the header and must change with it.
const char* HostOptions::usage() {
    return "usage: glimmerknot-desktop [--window | --headless] [--size WxH] [--landscape] [--autoplay]\n"
           "                           [--frames N] [--config PATH] [--offline] [--episodes N] [--quiet]\n"
           "                           [--screenshots DIR [--screenshot-every N]] [--help]\n"
           "  --window       open a window (fails without a display); the default when a display\n"
           "                 is there: the mouse is the finger, Escape or Backspace the back key\n"
           "  --headless     no window: the scripted player plays and prints what it sees (the\n"
           "                 default without a display)\n"
           "  --size WxH     the window's size (default 640x1136, smaller when the screen is)\n"
           "  --landscape    the window lies on its side\n"
           "  --autoplay     in a window too, the scripted player plays its course\n"
           "  --frames N     run N frames as fast as possible, then stop (scripted runs)\n"
           "  --config PATH  settings file (default: $GK_CONFIG, else glimmerknot.conf in the\n"
           "                 writable directory when it exists)\n"
           "  --offline      start with the activity's network switch off\n"
           "  --episodes N   the scripted player clears every stage of episodes 1 to N and plays the\n"
           "                 jigsaws that become due, then the host stops (default 2)\n"
           "  --quiet        print the milestone lines only, not the trees of the screens\n"
           "  --screenshots DIR\n"
           "                 draw with OpenGL ES off screen and save a PNG of every milestone the\n"
           "                 host prints (DIR is made when missing)\n"
           "  --screenshot-every N\n"
           "                 with --screenshots, also a PNG every N frames\n"
           "Without --frames the host runs at 60 frames per second until the player is done, the\n"
           "game ends, the window closes or Ctrl-C.\n";
}
