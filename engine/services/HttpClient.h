#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/HttpRequest.h"

namespace loom {

// Sends HTTP requests with libcurl's multi interface, stepped once per frame from the director's
// scheduler: transfers progress between frames without any thread of the engine's own, and every
// completion runs on the main thread inside `mainLoop`. Certificates are always checked; plain
// http is allowed only to this machine (127.0.0.1, ::1, localhost), any other http address fails
// without being contacted. Redirects are followed to https addresses only. Used by the game's
// request queue and the profile pictures.
class HttpClient {
public:
    static HttpClient* getInstance();

    // Starts the request; its completion comes in a later frame (also for a refused address).
    // False when it is already in flight or cancelled.
    bool send(HttpRequest* request);
    // As HttpRequest::cancel.
    void cancel(HttpRequest* request);
    // Cancels everything in flight (tests, shutting down).
    void cancelAll();
    std::size_t getPendingCount() const { return transfers_.size(); }

    // https anywhere; http to a loopback host only.
    static bool isUrlAllowed(const std::string& url);

    // One step: moves the transfers on and runs the completions of finished ones. The scheduler
    // calls it every frame; a host that waits between frames may call it too.
    void pump();

private:
    struct Transfer;
    HttpClient();
    ~HttpClient();
    void ensureScheduled();
    bool start(Transfer& transfer);
    void finish(Transfer* transfer, int curlCode);
    void deliver(std::unique_ptr<Transfer> transfer);
    std::unique_ptr<Transfer> detach(Transfer* transfer);

    void* multi_ = nullptr;  // CURLM
    bool pumping_ = false;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace loom
