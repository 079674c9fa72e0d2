/*
 * Turns a server answer into a verdict from its status, the payment method and the restore flag.
 */
#include "core/PurchaseReply.h"

#include "core/PaymentMethod.h"
#include "foundation/JsonUtil.h"

PurchaseReply::Verdict PurchaseReply::judge(bool ok, const rapidjson::Value& reply, int paymentMethod,
                                            bool restore) {
    if (!ok) return Verdict::NoAnswer;
    const rapidjson::Value* status = JsonUtil::findMember(reply, "packet_status");
    // A missing or non-integer status is a refusal, not a lost answer.
    if (!status || !status->IsInt()) return Verdict::Refused;
    switch (status->GetInt()) {
        case kStatusSuccess:
            return Verdict::Granted;
        case kStatusRefused:
            if (paymentMethod != PAY_STORE) return Verdict::BalancesOnly;
            // A refused restore counts as granted, unlike a refused new store purchase.
            return restore ? Verdict::Granted : Verdict::Refused;
        default:
            return Verdict::Refused;
    }
}
