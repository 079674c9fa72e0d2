#pragma once

#include <rapidjson/document.h>

// How the game server answered "payment/postBuyProduct", read by the purchase flow before it
// grants anything. Only a plain success grants: any answer the game does not know counts as a
// refusal, so a failure can never show as a purchase.
class PurchaseReply {
public:
    enum class Verdict {
        NoAnswer,      // the local store answered (no connection): the receipt stays for a retry
        BalancesOnly,  // a gold or piece purchase refused: take the balances the server sent
        Refused,
        Granted,
    };

    static constexpr int kStatusSuccess = 0;
    static constexpr int kStatusRefused = 200;
    static constexpr int kStatusFailed = 400;

    // ok: the server answered (false when the local store did). paymentMethod: PaymentMethod of the
    // purchase. restore: the receipt came from a restore of earlier purchases, where the server's
    // "already known" (200) still grants.
    static Verdict judge(bool ok, const rapidjson::Value& reply, int paymentMethod, bool restore);
};
