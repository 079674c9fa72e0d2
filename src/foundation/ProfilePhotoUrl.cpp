#include "foundation/ProfilePhotoUrl.h"

#include <vector>

namespace {

const char kGuestPrefix[] = "G_";
const char kPicturePiece[] = "picture";

// Where the path starts: after "scheme://host[:port]/", or at 0 for a text without a scheme. An
// address whose host is followed by no path at all has no id (the end of the text).
std::size_t pathStart(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return 0;
    const std::size_t hostEnd = url.find_first_of("/?#", scheme + 3);
    if (hostEnd == std::string::npos || url[hostEnd] != '/') return url.size();
    return hostEnd + 1;
}

// The "/"-separated pieces of the path, up to its query or fragment.
std::vector<std::string> pathPieces(const std::string& url) {
    const std::size_t start = pathStart(url);
    std::size_t end = url.find_first_of("?#", start);
    if (end == std::string::npos) end = url.size();
    std::vector<std::string> pieces;
    std::size_t from = start;
    while (true) {
        const std::size_t slash = url.find('/', from);
        if (slash == std::string::npos || slash >= end) {
            pieces.push_back(url.substr(from, end - from));
            return pieces;
        }
        pieces.push_back(url.substr(from, slash - from));
        from = slash + 1;
    }
}

}  // namespace

std::string ProfilePhotoUrl::userIdOf(const std::string& url) {
    const std::vector<std::string> pieces = pathPieces(url);
    // Counted back from "picture": a host written with a path or a closing "/" adds pieces in front.
    for (std::size_t i = pieces.size(); i-- > 1;)
        if (pieces[i] == kPicturePiece) return pieces[i - 1];
    return pieces.front();
}

bool ProfilePhotoUrl::isGuestUrl(const std::string& url) {
    return userIdOf(url).compare(0, sizeof(kGuestPrefix) - 1, kGuestPrefix) == 0;
}
