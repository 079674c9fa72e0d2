#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

class HttpRequest;

// What a finished request hands to its completion, on the main thread.
struct HttpResponse {
    HttpRequest* request = nullptr;  // kept alive for the length of the completion call
    std::string tag;
    // A status line arrived from the server.
    bool hasResponse = false;
    // HTTP status code (0 without a response).
    long status = 0;
    // The transfer did not finish: refused address, connect or read time-out, broken connection,
    // TLS failure. A 404 that arrived whole is not failed.
    bool failed = false;
    std::vector<uint8_t> body;
    // Why it failed, for logs; empty on success.
    std::string error;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace loom
