#pragma once

#include <string>
#include <vector>

namespace gkt {

// The role of a placeholder picture on screen (tools/data/picture_roles.tsv): what it is (a
// button, a panel, an icon, ...) and its details (colours, a symbol, a word).
struct PictureRole {
    std::string pattern;
    std::string role;
    std::vector<std::string> details;

    // The detail at `index`, or `fallback` when there is none.
    const std::string& detail(std::size_t index, const std::string& fallback) const;
};

// Reads the role table; false with the reason for a malformed line.
bool loadPictureRoles(const std::string& file, std::vector<PictureRole>* out, std::string* error);
// The first role whose pattern matches the picture's path under "images/"; null for none.
const PictureRole* roleFor(const std::vector<PictureRole>& roles, const std::string& path);

}  // namespace gkt
