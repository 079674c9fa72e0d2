#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace loom {
struct HttpResponse;
}

// What became of one exchange with the game server.
enum class ReplyKind {
    Unreachable,     // no response, or an HTTP status other than 200
    Failed,          // a broken transfer, an empty body, a reply that does not decipher or parse,
                     // no integer "packet_status", or "packet_status" 400 or 500
    SessionExpired,  // "packet_status" 100
    Answered,        // any other "packet_status"; the sending screen judges its own codes
};

// Reads a server reply: the status line, the enciphered body, the JSON object inside and its
// "packet_status". Pure, so that every kind of bad reply is tested without a server. Used by the
// request queue.
class ReplyReader {
public:
    using Decipher = std::function<std::string(const std::string&)>;

    // `reply` receives the parsed object for SessionExpired and Answered, an empty object otherwise.
    static ReplyKind read(const loom::HttpResponse& response, const Decipher& decipher,
                          rapidjson::Document& reply);
    // The same from the deciphered text of a 200 reply that arrived whole.
    static ReplyKind readText(const std::string& plain, rapidjson::Document& reply);
    // What a sender hears back: the server answered and said no, with any "packet_status" but 0.
    // The local store's answer (not ok) is no refusal.
    static bool isRefusal(bool ok, const rapidjson::Value& reply);
    // What a read reply means for the command it answers. A sign-in ("login", "mobile/connect")
    // told that its session expired has failed, as has a login whose answer brings no session key:
    // taken as answers, both would start the same sign-in again at every poll. The queue's own
    // "login" and "mobile/sync" succeed only with "packet_status" 0; a sync the server did not
    // take must leave every record waiting.
    static ReplyKind forCommand(const std::string& cmd, ReplyKind kind, const rapidjson::Value& reply);
};
