#pragma once

#include <vector>

#include "engine/core/Ref.h"

// The server request queue. For now it only holds the requests that wait, so that the back key
// can stay out of the way while one is pending; sending them comes with the transport.
class NetworkHandler : public loom::Ref {
public:
    static NetworkHandler* getInstance();

    bool hasQueue() const { return !queue.empty(); }

    // Waiting requests, oldest first.
    std::vector<loom::RefPtr<loom::Ref>> queue;

private:
    NetworkHandler() = default;
};
