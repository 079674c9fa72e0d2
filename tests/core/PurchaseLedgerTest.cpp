/*
 * Follows receipts through PurchaseLedger by their identity text: unknown ones are New, markSent
 * puts them in flight, and markAnswered either settles them as granted or makes them New again.
 * The data given with markSent, a purchase serial and a restore flag, comes back through
 * markAnswered's out parameter. The ledgers are local to the tests, so no state is shared between
 * them.
 */
#include <gtest/gtest.h>

#include "core/PurchaseLedger.h"

namespace {

using State = PurchaseLedger::State;

TEST(PurchaseLedgerTest, AReceiptIsNewThenOnItsWayThenSettled) {
    struct Case {
        bool granted;
        State after;
    };
    const Case cases[] = {
        {true, State::Granted},
        // Refused or answered offline: it may go again.
        {false, State::New},
    };
    for (const Case& c : cases) {
        PurchaseLedger ledger;
        EXPECT_EQ(ledger.stateOf("order:1"), State::New);
        // A serial of 7 and a restore flag of true are values a default Sending is unlikely to
        // hold, so getting them back shows they were stored.
        ledger.markSent("order:1", {7, true});
        EXPECT_EQ(ledger.stateOf("order:1"), State::InFlight);
        EXPECT_EQ(ledger.stateOf("order:2"), State::New);
        PurchaseLedger::Sending sending;
        EXPECT_TRUE(ledger.markAnswered("order:1", c.granted, &sending));
        EXPECT_EQ(sending.purchaseSerial, 7);
        EXPECT_TRUE(sending.restore);
        EXPECT_EQ(ledger.stateOf("order:1"), c.after);
        // A second answer to the same sending finds nothing on its way.
        EXPECT_FALSE(ledger.markAnswered("order:1", c.granted, &sending));
    }
}

TEST(PurchaseLedgerTest, TheRunningPurchaseAdoptsAReceiptAlreadyOnItsWay) {
    PurchaseLedger ledger;
    // The receipt starts with serial 0, so the 3 read at the end can come only from adopt.
    ledger.markSent("order:1", {0, false});
    ledger.adopt("order:1", 3);
    ledger.adopt("order:9", 3);  // nothing on its way: nothing happens
    EXPECT_EQ(ledger.stateOf("order:9"), State::New);
    PurchaseLedger::Sending sending;
    ASSERT_TRUE(ledger.markAnswered("order:1", true, &sending));
    EXPECT_EQ(sending.purchaseSerial, 3);
}

TEST(PurchaseLedgerTest, ClearForgetsEverything) {
    PurchaseLedger ledger;
    ledger.markSent("order:1", {1, false});
    ledger.markSent("order:2", {1, false});
    // The sending is optional: null is allowed when the caller needs just the change of state.
    // Here one receipt is settled and the other still in flight, so clear is tried on both states.
    ledger.markAnswered("order:2", true, nullptr);
    ledger.clear();
    EXPECT_EQ(ledger.stateOf("order:1"), State::New);
    EXPECT_EQ(ledger.stateOf("order:2"), State::New);
}

}  // namespace
