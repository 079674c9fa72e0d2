#pragma once

#include <string>

// Reads the user id out of a profile-picture address, so a guest's picture is never asked for.
// The social network's addresses end their path in "<id>/picture" after the graph host, whatever
// path the host itself carries ("https://<graph host>[/<version>]/<id>/picture?type=square&...");
// an address without a "picture" piece gives its first path piece, and one without a scheme is
// taken as the id itself up to the first "/" or "?" (a guest gets the bare marker "G_"). Used by the
// profile pictures.
class ProfilePhotoUrl {
public:
    static std::string userIdOf(const std::string& url);
    // Guest ids begin "G_"; a capital G anywhere else (host, query, inside an id) does not count.
    static bool isGuestUrl(const std::string& url);
};
