/*
 * Holds unanswered store receipts in memory and mirrors the whole list into one text setting. A
 * change goes through save, where toText turns the entries into a JSON array, the array is
 * enciphered under the device key and the result replaces the setting. Loading takes the reverse
 * path through fromText and replaces whatever memory held. It has to run before the first add,
 * because saving a list that was never loaded overwrites the receipts already stored.
 */
#include "core/PendingReceipts.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "core/DeviceKey.h"
#include "engine/services/Settings.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/JsonUtil.h"

namespace {

// Passes the length along, so a value with a zero byte inside is written whole instead of being
// cut there.
void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key,
               const std::string& value) {
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

void PendingReceipts::load() {
    const std::string stored = loom::Settings::getInstance()->getString(kSettingKey, "");
    list.clear();
    PurchaseReceipt older;
    // Base64 holds no "|": a text with the old separator is a receipt stored in clear.
    if (stored.find(PurchaseReceipt::kSeparator) != std::string::npos) {
        // The old form holds only the five receipt texts, so the entry gets offer type 0 and
        // counts as no restore. The save that follows replaces the old text, so the takeover
        // happens once.
        if (PurchaseReceipt::fromStored(stored, &older)) list.push_back({older, 0, false});
        save();
        return;
    }
    // A text that does not turn back into a JSON array gives an empty list, while the setting
    // itself stays as it is until the next save.
    if (!stored.empty()) list = fromText(decryptstr(DeviceKey::get(), stored));
}

// With a duplicate identity the first entry wins: its offer type and restore flag stay, and
// nothing is written.
bool PendingReceipts::add(const Entry& entry) {
    if (contains(entry.receipt.identity())) return false;
    list.push_back(entry);
    save();
    return true;
}

void PendingReceipts::remove(const std::string& identity) {
    const auto kept = std::remove_if(list.begin(), list.end(), [&identity](const Entry& entry) {
        return entry.receipt.identity() == identity;
    });
    // An identity that is not in the list costs no write to the settings.
    if (kept == list.end()) return;
    list.erase(kept, list.end());
    save();
}

bool PendingReceipts::contains(const std::string& identity) const {
    return std::any_of(list.begin(), list.end(),
                       [&identity](const Entry& entry) { return entry.receipt.identity() == identity; });
}

void PendingReceipts::save() const {
    std::string stored;
    // An empty list skips the cipher and stores an empty text, which load reads as nothing kept.
    if (!list.empty()) {
        stored = encryptstr(DeviceKey::get(), toText(list));
        // Without the cipher nothing is stored in clear: the list serves until the end of the run.
        if (stored.empty()) return;
    }
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setString(kSettingKey, stored);
    settings->flush();
}

// The five text names must stay the ones PurchaseReceipt::fromObject reads, and the other two the
// ones fromText reads.
std::string PendingReceipts::toText(const std::vector<Entry>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Entry& entry : entries) {
        writer.StartObject();
        writeText(writer, "orderid", entry.receipt.orderId);
        writeText(writer, "payload", entry.receipt.payload);
        writeText(writer, "signature", entry.receipt.signature);
        writeText(writer, "token", entry.receipt.token);
        writeText(writer, "productid", entry.receipt.productId);
        writer.Key("offertype");
        writer.Int(entry.offerType);
        writer.Key("restore");
        writer.Bool(entry.restore);
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::vector<PendingReceipts::Entry> PendingReceipts::fromText(const std::string& text) {
    std::vector<Entry> entries;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsArray()) return entries;
    for (const rapidjson::Value& element : document.GetArray()) {
        // One odd element does not cost the others: it is passed over and the rest keep their
        // order.
        if (!element.IsObject()) continue;
        Entry entry;
        entry.receipt = PurchaseReceipt::fromObject(element);
        entry.offerType = JsonUtil::getInt(element, "offertype", 0);
        const rapidjson::Value* restore = JsonUtil::findMember(element, "restore");
        // Only a real JSON true counts; a missing member, a number or a text reads as false.
        entry.restore = restore && restore->IsBool() && restore->GetBool();
        entries.push_back(entry);
    }
    return entries;
}
