/*
 * Returns fixed base addresses; the first two end in "/" for appending paths directly.
 */
#include "core/ServiceHosts.h"

std::string ServiceHosts::webHost() {
    return "http://127.0.0.1:8080/";
}

std::string ServiceHosts::contentHost() {
    return "http://127.0.0.1:8080/cdn/";
}

std::string ServiceHosts::socialGraphHost() {
    return "https://graph.facebook.com";
}
