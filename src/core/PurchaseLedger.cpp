/*
 * Follows each receipt by identity: markSent puts it in flight, and markAnswered takes it out and,
 * if granted, remembers it until clear.
 */
#include "core/PurchaseLedger.h"

PurchaseLedger::State PurchaseLedger::stateOf(const std::string& identity) const {
    // Granted is tested first, so it wins if an identity is in both containers.
    if (granted.count(identity)) return State::Granted;
    if (inFlight.count(identity)) return State::InFlight;
    return State::New;
}

void PurchaseLedger::markSent(const std::string& identity, const Sending& sending) {
    inFlight[identity] = sending;
}

void PurchaseLedger::adopt(const std::string& identity, int purchaseSerial) {
    auto found = inFlight.find(identity);
    // Only the serial changes; the restore flag stays, and an unknown identity is ignored.
    if (found != inFlight.end()) found->second.purchaseSerial = purchaseSerial;
}

bool PurchaseLedger::markAnswered(const std::string& identity, bool wasGranted, Sending* sending) {
    auto found = inFlight.find(identity);
    const bool wasInFlight = found != inFlight.end();
    if (wasInFlight) {
        // Copied before the erase, which ends the iterator's life.
        if (sending) *sending = found->second;
        inFlight.erase(found);
    }
    if (wasGranted) granted.insert(identity);
    return wasInFlight;
}

void PurchaseLedger::clear() {
    inFlight.clear();
    granted.clear();
}
