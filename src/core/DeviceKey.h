#pragma once

#include <string>

// The key the game enciphers its own secrets with before they are stored (the store receipts
// waiting for the server): random, made on this device the first time it is asked for and kept in
// a file of its own in the writable directory, apart from the stored settings. It is never sent,
// shown or logged. Used by the purchase flow.
class DeviceKey {
public:
    static constexpr const char* kFileName = "device.key";

    // The key text, made and kept when there is none yet. A key that cannot be kept still serves
    // for this run.
    static std::string get();
};
