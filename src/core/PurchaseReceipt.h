#pragma once

#include <rapidjson/document.h>

#include <string>

// The five texts the store hands over for a finished purchase, passed to the server unchanged.
// Kept in the stored settings until the server confirms the purchase, in the form
// "orderid||payload||signature||token||productid". The purchase flow is its only user. A receipt
// is proof of payment: it is never logged or shown.
class PurchaseReceipt {
public:
    static constexpr const char* kSeparator = "||";

    // From the store's JSON object; false when the text is not an object.
    static bool fromStoreJson(const std::string& json, PurchaseReceipt* receipt);
    // The texts "orderid", "payload", "signature", "token" and "productid" of an object.
    static PurchaseReceipt fromObject(const rapidjson::Value& object);
    // From the stored form; false unless it splits into exactly five texts.
    static bool fromStored(const std::string& stored, PurchaseReceipt* receipt);
    std::string toStored() const;

    // What tells one purchase from another, with none of the proof in it: the order id, or a
    // digest of the whole receipt when the store gave no order id.
    std::string identity() const;

    bool operator==(const PurchaseReceipt& other) const;

    std::string orderId;
    std::string payload;
    std::string signature;
    std::string token;
    std::string productId;
};
