#pragma once

#include <string>
#include <vector>

#include "core/PurchaseReceipt.h"

// The store receipts the game server has not answered yet, oldest first, each with the offer it
// was bought under. Kept in the stored setting "payment_info", enciphered with the activity's
// cipher under the device's own key, so that a paid purchase outlives a missing connection, a
// restart and the purchases after it, and its proof is never in the settings file in clear. A
// receipt the game stored in clear before is taken over. Used by the purchase flow.
class PendingReceipts {
public:
    struct Entry {
        PurchaseReceipt receipt;
        int offerType = 0;
        bool restore = false;
    };

    static constexpr const char* kSettingKey = "payment_info";

    // Reads the list back from the stored setting.
    void load();
    // Keeps the receipt until it is answered; false when a receipt of its identity is kept already.
    bool add(const Entry& entry);
    void remove(const std::string& identity);
    bool contains(const std::string& identity) const;
    const std::vector<Entry>& entries() const { return list; }

private:
    void save() const;
    static std::string toText(const std::vector<Entry>& entries);
    static std::vector<Entry> fromText(const std::string& text);

    std::vector<Entry> list;
};
