#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gkserver {

// A bounded load on a game server over loopback: each client signs in as a new player of its own
// and plays rounds of what a player does (the state, a stage card, a stage start, three steps and
// the clear, a ranking, the inbox, a wand sent to a friend or one claimed), then stops. What the
// clients did is counted so that the server's records can be checked against it afterwards.
class LoadRun {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 0;
        std::string key;
        int clients = 50;
        int requestsPerClient = 200;
        std::string devicePrefix = "load";
    };

    struct Result {
        int64_t requests = 0;
        int64_t errors = 0;  // no response, an HTTP failure, or a status the round did not expect
        std::vector<std::string> errorSamples;
        double seconds = 0;
        double requestsPerSecond = 0;
        double p50Milliseconds = 0;
        double p99Milliseconds = 0;
        // What the server must hold afterwards.
        int64_t players = 0;
        int64_t stagesCleared = 0;
        int64_t stepStarts = 0;  // play counts of every step of every stage
        int64_t wandsSent = 0;
        int64_t wandsClaimed = 0;
        std::vector<std::string> userIds;
    };

    static constexpr int kRequestsPerRound = 10;

    static Result run(const Settings& settings);
};

}  // namespace gkserver
