#pragma once

#include <string>

// The payload cipher of the game's envelope, as the game server speaks it: AES-256-GCM under the
// SHA-256 of the key text, a fresh 12-byte nonce in front, the 16-byte tag behind, all as Base64
// text. The stand-in activity's encode and decode are the same cipher on the phone's side. Linked
// by the game server and by the tests' loopback server.
class PayloadCipher {
public:
    // The key every build ships with unless a setting names another.
    static constexpr const char* kDefaultKey = "KWORMZEB";

    // False when the text is no message of this key (malformed, tampered or another key's).
    static bool decrypt(const std::string& key, const std::string& message, std::string& plain);
    static std::string encrypt(const std::string& key, const std::string& plain);
};
