#pragma once

#include <string>

class NetworkRequest;

// The wire form of a server request: the session, app version and device type stamped onto the
// parameters at every send, and the body "params=" followed by the URL-encoded ciphertext of the
// parameters' compact JSON. Used by the request queue and its benchmark.
class RequestEnvelope {
public:
    // Sets "sessionkey", "version" (the app version read at launch) and "devicetype": appended at
    // the first send, replaced in place when the request goes again, so each is there once.
    static void stamp(NetworkRequest& request, const std::string& sessionKey);
    static std::string body(const NetworkRequest& request);
    // "4" for the store named exactly "amazon", else "3".
    static std::string deviceType();
};
