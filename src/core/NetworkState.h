#pragma once

#include <cstdint>

// What the request queue must do before queued requests may go out.
enum NetworkState : int32_t {
    NET_READY = 0,
    NET_WAITING = 1,  // "mobile/connect" or "login" in flight
    NET_SYNC_NEEDED = 2,
    NET_CONNECT_NEEDED = 3,
    NET_LOGIN_NEEDED = 4,
    NET_SYNCING = 5,  // "mobile/sync" in flight
};
