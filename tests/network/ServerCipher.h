#pragma once

#include <string>

// The game server's side of the payload cipher, written apart from the Java activity's: AES-256-GCM
// under the SHA-256 of the key text, a 12-byte nonce in front, the 16-byte tag behind, Base64.
// The loopback game server reads requests and writes replies with it.
class ServerCipher {
public:
    // False when the text is no message of this key.
    static bool decrypt(const std::string& key, const std::string& message, std::string& plain);
    static std::string encrypt(const std::string& key, const std::string& plain);
};
