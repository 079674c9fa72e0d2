#pragma once

#include <string>

// The body of a request in the game's envelope: the one form field "params" holding the
// URL-encoded ciphertext ("params=..."). Decoding is strict: a broken escape or a second field
// makes the whole body unreadable rather than something else. Linked by the game server and the
// tests' loopback server.
class FormBody {
public:
    static constexpr const char* kField = "params";

    // "params=" followed by the percent-encoded text.
    static std::string encode(const std::string& cipherText);
    // The field's decoded value; false when the body is anything else.
    static bool decode(const std::string& body, std::string& cipherText);
    // One form value: "+" is a space, "%XX" a byte; false for a broken escape.
    static bool decodeValue(const std::string& text, std::string& out);
};
