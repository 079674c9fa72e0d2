/*
 * Holds the single shared friend-cell factory, empty until someone assigns it.
 */
#include "map/SendRequestHooks.h"

SendRequestHooks::CellFactory SendRequestHooks::friendCell;

void SendRequestHooks::clear() {
    friendCell = nullptr;
}
