#pragma once

#include <string>

namespace gkserver {

// The server's session keys, user keys and play ids: random texts from the system's generator.
// Keys are kept only as digests, so the database file alone signs nobody in.
class Secrets {
public:
    // `bytes` random bytes as lower-case hex.
    static std::string randomHex(int bytes);
    static std::string digest(const std::string& text);
};

}  // namespace gkserver
