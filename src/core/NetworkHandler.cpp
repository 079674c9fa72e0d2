#include "core/NetworkHandler.h"

NetworkHandler* NetworkHandler::getInstance() {
    static NetworkHandler* instance = new NetworkHandler();
    return instance;
}
