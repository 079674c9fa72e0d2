#include "foundation/ProfilePhotoUrl.h"

namespace {

const char kGuestPrefix[] = "G_";

// Where the path starts: after "scheme://host[:port]/", or at 0 for a text without a scheme. An
// address whose host is followed by no path at all has no id (the end of the text).
std::size_t pathStart(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return 0;
    const std::size_t hostEnd = url.find_first_of("/?#", scheme + 3);
    if (hostEnd == std::string::npos || url[hostEnd] != '/') return url.size();
    return hostEnd + 1;
}

}  // namespace

std::string ProfilePhotoUrl::userIdOf(const std::string& url) {
    const std::size_t start = pathStart(url);
    const std::size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ProfilePhotoUrl::isGuestUrl(const std::string& url) {
    return userIdOf(url).compare(0, sizeof(kGuestPrefix) - 1, kGuestPrefix) == 0;
}
