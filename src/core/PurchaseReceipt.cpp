/*
 * Converts a purchase receipt between the store's JSON, its five fields and one joined text, and
 * derives an identity from it. The joined form is written and split in the same field order, so a
 * change to one side needs the same change on the other. The digest is built on that form too.
 */
#include "core/PurchaseReceipt.h"

#include <functional>
#include <vector>

#include "foundation/JsonUtil.h"

namespace {

// Empty parts are kept: "a||||b" split on "||" gives "a", "" and "b", and an empty text gives one
// empty part. The stored form relies on this, since a receipt may lack some texts.
std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string::npos;
         found = text.find(separator, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

bool PurchaseReceipt::fromStoreJson(const std::string& json, PurchaseReceipt* receipt) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    *receipt = fromObject(document);
    return true;
}

PurchaseReceipt PurchaseReceipt::fromObject(const rapidjson::Value& object) {
    PurchaseReceipt receipt;
    receipt.orderId = JsonUtil::getStr(object, "orderid", "");
    receipt.payload = JsonUtil::getStr(object, "payload", "");
    receipt.signature = JsonUtil::getStr(object, "signature", "");
    receipt.token = JsonUtil::getStr(object, "token", "");
    receipt.productId = JsonUtil::getStr(object, "productid", "");
    return receipt;
}

bool PurchaseReceipt::fromStored(const std::string& stored, PurchaseReceipt* receipt) {
    if (stored.empty()) return false;
    const std::vector<std::string> parts = splitOn(stored, kSeparator);
    // The count is checked before anything is assigned, so a refused text leaves the caller's
    // receipt untouched.
    if (parts.size() != 5) return false;
    receipt->orderId = parts[0];
    receipt->payload = parts[1];
    receipt->signature = parts[2];
    receipt->token = parts[3];
    receipt->productId = parts[4];
    return true;
}

std::string PurchaseReceipt::toStored() const {
    const std::string separator = kSeparator;
    return orderId + separator + payload + separator + signature + separator + token + separator + productId;
}

std::string PurchaseReceipt::identity() const {
    if (!orderId.empty()) return "order:" + orderId;
    // std::hash promises equal results only within one run of the program, so a digest is worked
    // out afresh from the texts and must not be stored for later comparison.
    return "digest:" + std::to_string(std::hash<std::string>()(toStored()));
}

bool PurchaseReceipt::operator==(const PurchaseReceipt& other) const {
    return orderId == other.orderId && payload == other.payload && signature == other.signature &&
           token == other.token && productId == other.productId;
}
