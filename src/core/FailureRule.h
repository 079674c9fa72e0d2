#pragma once

#include <string>

// What the request queue does with a request whose reply failed.
enum class FailureStep {
    WaitForLogin,   // no session yet: back in the queue until a sign-in brings one
    SendAgain,      // retries left
    AnswerLocally,  // retries used up; the local store answers and the callback hears false
    LostConnect,    // retries used up: the queue pauses for the player's retry
    LostForGood,    // retries used up for good: the game restarts at the sign-in scene
};

// The facts a failure is judged on.
struct FailureFacts {
    std::string command;
    bool sessionKnown = false;
    bool offlineCapable = false;
    int failCount = 0;       // failed replies in a row, this one included
    int reconnectCount = 0;  // retries the player chose since the last good reply
};

// The queue's rule for failed replies: two automatic resends, then the local store for requests
// that can do without the server, else a lost-connection notice; a failing sign-in, or a player
// who has retried more than three times, restarts the game. Pure; used by the request queue.
class FailureRule {
public:
    static constexpr int kFailMaxCount = 3;
    static constexpr int kReconnectMaxCount = 3;

    static FailureStep decide(const FailureFacts& facts);
    // "login", "mobile/connect" and "mobile/sync": sent at once, never queued.
    static bool isDirectCommand(const std::string& command);
    static bool isSignIn(const std::string& command);
};
