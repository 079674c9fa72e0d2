#pragma once

#include <string>

// Where the services' addresses start: the game's web host and content host (base addresses
// ending in "/") for shared links and pictures, and the social network's graph host for profile
// pictures. The sign-in and gift services read them here, so the place they come from can change
// without touching the services.
class ServiceHosts {
public:
    static std::string webHost();
    static std::string contentHost();
    // Scheme and host, no trailing "/".
    static std::string socialGraphHost();
};
