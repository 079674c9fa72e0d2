/*
 * Applies its checks in order, and the first that holds decides.
 */
#include "core/FailureRule.h"

FailureStep FailureRule::decide(const FailureFacts& facts) {
    // A sign-in cannot wait for the session it is meant to bring.
    if (!facts.sessionKnown && !isDirectCommand(facts.command)) return FailureStep::WaitForLogin;
    // Failures 1 and 2 are sent again; the third falls through.
    if (facts.failCount < kFailMaxCount) return FailureStep::SendAgain;
    if (facts.offlineCapable) return FailureStep::AnswerLocally;
    if (facts.reconnectCount > kReconnectMaxCount || isSignIn(facts.command)) return FailureStep::LostForGood;
    return FailureStep::LostConnect;
}

bool FailureRule::isDirectCommand(const std::string& command) {
    return isSignIn(command) || command == "mobile/sync";
}

bool FailureRule::isSignIn(const std::string& command) {
    return command == "login" || command == "mobile/connect";
}
