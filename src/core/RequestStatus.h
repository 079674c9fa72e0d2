#pragma once

#include <cstdint>

// Where a server request stands in the request queue.
enum RequestStatus : int32_t {
    REQUEST_QUEUED = 0,  // new, or waiting for a sign-in before it goes again
    REQUEST_SENT = 1,    // in flight
    REQUEST_DONE = 2,    // answered by the server or the local store
    REQUEST_RESEND = 3,  // to be sent again
    REQUEST_ABORT = 4,   // the connection is lost for good: the poll drops the whole queue
};
