#pragma once

#include <string>

// Holds the payload cipher key and hands texts to the Java activity's cipher. The request queue
// enciphers every request body and deciphers every server reply through it; the key is set once
// at launch, before the first request.
class EncryptUtil {
public:
    static std::string m_Key;

    static void setKey(const std::string& key);
    // What the activity's encode answers under `m_Key` (empty when it cannot answer).
    static std::string encrypt(const std::string& text);
    // What the activity's decode answers under `m_Key`: empty for a tampered or malformed text.
    static std::string decrypt(const std::string& text);
};
