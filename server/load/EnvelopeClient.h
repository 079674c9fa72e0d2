#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Client;
}

namespace gkserver {

// The game's side of the envelope without the game: a request's parameters written as JSON with
// the session key, app version and device type the game stamps on, enciphered, form-encoded and
// posted; the reply deciphered and parsed. One per thread. Used by the load run and the server's
// tests.
class EnvelopeClient {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int httpStatus = 0;  // 0: no response at all
        int transportError = 0;  // why there was none (cpp-httplib's error code)
        bool deciphered = false;
        int packetStatus = -1;  // -1: no integer "packet_status"
        rapidjson::Document reply;

        bool ok() const { return httpStatus == 200 && packetStatus == 0; }
        std::string text(const char* key) const;
        int number(const char* key, int fallback = 0) const;
    };

    EnvelopeClient(const std::string& host, int port, const std::string& key);
    ~EnvelopeClient();

    // `cmd` and `params`, then "sessionkey", "version" and "devicetype".
    Answer send(const std::string& cmd, const Params& params);
    // A body as it stands, for tests of what the server does with bad ones.
    Answer post(const std::string& body);

    std::string sessionKey;

private:
    std::string key_;
    std::unique_ptr<httplib::Client> http_;
};

}  // namespace gkserver
