#pragma once

#include <map>
#include <set>
#include <string>

// Which store receipts are with the server right now and which it has granted in this run, by
// receipt identity. The purchase flow asks it before sending a receipt, so that a callback the
// store repeats, or a stored receipt re-sent while its first copy is still on the way, is sent
// and granted once.
class PurchaseLedger {
public:
    enum class State { New, InFlight, Granted };

    // A receipt on its way to the server, and the purchase it answers (0: none running).
    struct Sending {
        int purchaseSerial = 0;
        bool restore = false;
    };

    State stateOf(const std::string& identity) const;
    void markSent(const std::string& identity, const Sending& sending);
    // The running purchase takes over a receipt already on its way (the store answered the
    // purchase with a receipt the game was re-sending).
    void adopt(const std::string& identity, int purchaseSerial);
    // The server answered. Its sending comes back in `sending` (false when the receipt was not
    // on its way). A granted receipt is remembered; any other answer lets it be sent again later.
    bool markAnswered(const std::string& identity, bool granted, Sending* sending);
    void clear();

private:
    std::map<std::string, Sending> inFlight;
    std::set<std::string> granted;
};
