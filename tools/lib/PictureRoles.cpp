#include "PictureRoles.h"

#include <fnmatch.h>

#include <fstream>

#include "SubjectCatalogue.h"

namespace gkt {

const std::string& PictureRole::detail(std::size_t index, const std::string& fallback) const {
    return index < details.size() ? details[index] : fallback;
}

bool loadPictureRoles(const std::string& file, std::vector<PictureRole>* out, std::string* error) {
    std::ifstream in(file);
    if (!in) return *error = "cannot read " + file, false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        if (fields.size() < 2) return *error = file + ":" + std::to_string(lineNumber) + ": expected pattern and role", false;
        PictureRole role;
        role.pattern = fields[0];
        role.role = fields[1];
        role.details.assign(fields.begin() + 2, fields.end());
        out->push_back(role);
    }
    return true;
}

const PictureRole* roleFor(const std::vector<PictureRole>& roles, const std::string& path) {
    const std::string prefix = "images/";
    const std::string name = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
    for (const PictureRole& role : roles)
        if (fnmatch(role.pattern.c_str(), name.c_str(), 0) == 0) return &role;
    return nullptr;
}

}  // namespace gkt
