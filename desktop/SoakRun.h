#pragma once

#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "desktop/KillPoint.h"
#include "desktop/StoredProgress.h"

// The soak: starts the desktop host with its scripted player again and again on one device (a
// writable directory), kills it with SIGKILL at a random point of its course (at launch, on the
// map, mid-stage, after the result card, mid-jigsaw), and after every life reads what the device
// has stored and checks that nothing went backwards; at the next start the map must show at
// least what was stored. When the player has cleared its course the soak starts over on a new
// device. It stops by itself after its time (or its number of lives) and reports every life and
// every problem. `scripts/soak` runs it; its smoke test runs a few lives.
class SoakRun {
public:
    struct Options {
        double minutes = 10;
        // 0: as many as the time allows.
        int lives = 0;
        // Where the devices and the logs of every life go; a new temporary directory when empty.
        std::string dir;
        unsigned seed = 0;
        bool seedGiven = false;
        std::string host;
        bool help = false;
    };

    // False with `error` set for anything it does not understand.
    static bool parse(const std::vector<std::string>& arguments, Options* options, std::string* error);
    static const char* usage();

    SoakRun(const Options& options, std::ostream& out);
    // 0 when nothing went backwards and the host never crashed, hung or got stuck; 1 otherwise.
    int run();

    int livesRun() const { return lives; }
    int roundsCompleted() const { return rounds; }
    const std::vector<std::string>& problems() const { return found; }

private:
    struct Life {
        explicit Life(const KillPoint& where) : point(where) {}
        KillPoint point;
        bool killed = false;
        bool courseDone = false;
        std::string killedAfter;
    };

    bool timeLeft() const;
    void startDevice();
    void live();
    void readLife(class HostLife& host, Life& life, std::ofstream& log);
    void checkMapLine(const std::string& line);
    void checkStored(const Life& life);
    void report(const std::string& problem);
    void summarise() const;

    Options options;
    std::ostream& out;
    std::mt19937 random;
    std::chrono::steady_clock::time_point startedAt;
    std::string device;
    StoredProgress stored;
    int lives = 0;
    int rounds = 0;
    int deviceNumber = 0;
    bool cannotRun = false;
    std::map<int, int> kills;
    std::vector<std::string> found;
};
