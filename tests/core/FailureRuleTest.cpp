/*
 * Checks the rule that picks the next step after a failed request, and the two command tests that
 * go with it. FailureRule::decide gets its whole input in a FailureFacts value, so each row stands
 * alone and needs no network. The second test pins down which commands count as direct and which
 * of those as sign-in.
 */
#include <gtest/gtest.h>

#include "core/FailureRule.h"

namespace {

struct RuleCase {
    const char* name;
    FailureFacts facts;
    FailureStep step;
};

// Arguments follow the order of the table rows: command, session known, offline-capable, failures,
// reconnects.
FailureFacts facts(const char* command, bool session, bool offline, int fails, int retries) {
    FailureFacts made;
    made.command = command;
    made.sessionKnown = session;
    made.offlineCapable = offline;
    made.failCount = fails;
    made.reconnectCount = retries;
    return made;
}

TEST(FailureRuleTest, TwoResendsThenTheLocalStoreOrANotice) {
    // Failures 1 and 2 resend, the third gives up. Then an offline-capable command is answered
    // locally, even after 9 reconnects; otherwise up to 3 reconnects give LostConnect and 4 give
    // LostForGood. Without a session, a command that is not direct waits for login whatever its
    // counts, while a used-up sign-in is lost for good even with 0 reconnects.
    const RuleCase cases[] = {
        {"first failure", facts("getUserInfo", true, false, 1, 0), FailureStep::SendAgain},
        {"second failure", facts("getUserInfo", true, false, 2, 0), FailureStep::SendAgain},
        {"third failure", facts("getUserInfo", true, false, 3, 0), FailureStep::LostConnect},
        {"third failure after three retries", facts("getUserInfo", true, false, 3, 3),
         FailureStep::LostConnect},
        {"third failure after four retries", facts("getUserInfo", true, false, 3, 4),
         FailureStep::LostForGood},
        {"offline-capable third failure", facts("stage/postStageStart", true, true, 3, 0),
         FailureStep::AnswerLocally},
        {"offline-capable after four retries", facts("stage/postStageStart", true, true, 3, 9),
         FailureStep::AnswerLocally},
        {"offline-capable second failure", facts("stage/postStageStart", true, true, 2, 0),
         FailureStep::SendAgain},
        {"no session yet", facts("getUserInfo", false, false, 1, 0), FailureStep::WaitForLogin},
        {"no session, retries used up", facts("getUserInfo", false, true, 3, 4), FailureStep::WaitForLogin},
        {"login without session", facts("login", false, false, 1, 0), FailureStep::SendAgain},
        {"login used up", facts("login", false, false, 3, 0), FailureStep::LostForGood},
        {"connect used up, offline-capable", facts("mobile/connect", false, true, 3, 0),
         FailureStep::AnswerLocally},
        {"connect used up", facts("mobile/connect", false, false, 3, 0), FailureStep::LostForGood},
        {"sync without session", facts("mobile/sync", false, false, 2, 0), FailureStep::SendAgain},
        {"sync used up", facts("mobile/sync", true, false, 3, 0), FailureStep::LostConnect},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureRule::decide(c.facts), c.step);
    }
}

// Matching takes the whole string and respects case: a capital letter or a trailing space is
// enough to miss. mobile/sync is direct but is no sign-in.
TEST(FailureRuleTest, OnlyTheThreeExactCommandsGoPastTheQueue) {
    const struct {
        const char* command;
        bool direct;
        bool signIn;
    } cases[] = {
        {"login", true, true},   {"mobile/connect", true, true},    {"mobile/sync", true, false},
        {"Login", false, false}, {"mobile/connect ", false, false}, {"getUserInfoAll", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(FailureRule::isDirectCommand(c.command), c.direct);
        EXPECT_EQ(FailureRule::isSignIn(c.command), c.signIn);
    }
}

}  // namespace
