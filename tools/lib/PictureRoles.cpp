/*
 * Loads the table of roles through the shared table reader and finds the role for a picture path.
 * Rows keep their file order, and that order decides which role wins.
 */
#include "PictureRoles.h"

#include <fnmatch.h>

#include "SubjectCatalogue.h"

namespace gkt {

const std::string& PictureRole::detail(std::size_t index, const std::string& fallback) const {
    return index < details.size() ? details[index] : fallback;
}

bool loadPictureRoles(const std::string& file, std::vector<PictureRole>* out, std::string* error) {
    return readTableRows(
        file,
        [out](const std::vector<std::string>& fields, const std::string& where, std::string* failure) {
            if (fields.size() < 2) return *failure = where + "expected pattern and role", false;
            PictureRole role;
            role.pattern = fields[0];
            role.role = fields[1];
            // Everything after the second column becomes a detail, so index 0 is the third column.
            role.details.assign(fields.begin() + 2, fields.end());
            out->push_back(role);
            return true;
        },
        error);
}

const PictureRole* roleFor(const std::vector<PictureRole>& roles, const std::string& path) {
    const std::string prefix = "images/";
    const std::string name = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
    for (const PictureRole& role : roles)
        if (fnmatch(role.pattern.c_str(), name.c_str(), 0) == 0) return &role;
    return nullptr;
}

}  // namespace gkt
