#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/PayloadCipher.h"

namespace gkserver {

// How one game server runs: its payload key (the game's own setting), its database file, where it
// listens (loopback only), how long a session lasts, the largest body it reads, and whether the
// test control endpoints are open.
struct ServerSettings {
    std::string payloadKey = PayloadCipher::kDefaultKey;
    std::string databasePath;
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port
    int64_t sessionSeconds = 6 * 3600;
    size_t bodyLimit = 1024 * 1024;
    bool control = false;
    bool verbose = false;
};

}  // namespace gkserver
