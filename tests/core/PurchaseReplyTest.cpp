/*
 * Runs PurchaseReply::judge over a table of server replies. The verdict depends on four inputs:
 * whether the server answered at all, the reply's packet_status, how the player paid, and whether
 * the purchase is being restored. Nothing is changed by the test; each row stands alone.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/PaymentMethod.h"
#include "core/PurchaseReply.h"

namespace {

using Verdict = PurchaseReply::Verdict;

TEST(PurchaseReplyTest, OnlyAPlainSuccessGrants) {
    struct Case {
        bool ok;
        const char* reply;
        int method;
        bool restore;
        Verdict verdict;
    };
    // The ok flag comes before the body: a status of 0 with ok false is still NoAnswer. Status 200
    // is the one that depends on the other inputs: Refused for a store purchase, BalancesOnly for
    // gold or pieces, Granted for a store restore. Status 0 must be a JSON integer, so "0" and 0.0
    // are refused.
    const Case cases[] = {
        // The local store answered: nothing is known yet.
        {false, "{}", PAY_STORE, false, Verdict::NoAnswer},
        {false, "{}", PAY_GOLD, false, Verdict::NoAnswer},
        {false, R"({"packet_status":0})", PAY_STORE, false, Verdict::NoAnswer},
        {true, R"({"packet_status":0})", PAY_STORE, false, Verdict::Granted},
        {true, R"({"packet_status":0})", PAY_GOLD, false, Verdict::Granted},
        {true, R"({"packet_status":0})", PAY_PIECES, false, Verdict::Granted},
        {true, R"({"packet_status":0})", PAY_STORE, true, Verdict::Granted},
        // Refused: gold and piece purchases take the balances back silently.
        {true, R"({"packet_status":200})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"packet_status":200})", PAY_GOLD, false, Verdict::BalancesOnly},
        {true, R"({"packet_status":200})", PAY_PIECES, false, Verdict::BalancesOnly},
        // A restore the server already knows still counts.
        {true, R"({"packet_status":200})", PAY_STORE, true, Verdict::Granted},
        {true, R"({"packet_status":400})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"packet_status":400})", PAY_STORE, true, Verdict::Refused},
        {true, R"({"packet_status":400})", PAY_GOLD, false, Verdict::Refused},
        // Answers the game does not know are never taken for a purchase.
        {true, R"({"packet_status":201})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"packet_status":1})", PAY_GOLD, false, Verdict::Refused},
        {true, R"({"packet_status":-1})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"packet_status":"0"})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"packet_status":0.0})", PAY_STORE, false, Verdict::Refused},
        {true, R"({"category":"4"})", PAY_STORE, false, Verdict::Refused},
        {true, "[]", PAY_STORE, false, Verdict::Refused},
    };
    for (const Case& c : cases) {
        // Several rows share the same reply text, so the trace adds the other inputs to tell them
        // apart.
        SCOPED_TRACE(testing::Message()
                     << c.reply << " ok " << c.ok << " method " << c.method << " restore " << c.restore);
        rapidjson::Document reply;
        reply.Parse(c.reply);
        EXPECT_EQ(PurchaseReply::judge(c.ok, reply, c.method, c.restore), c.verdict);
    }
}

}  // namespace
