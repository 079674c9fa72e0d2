#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gktest {

// A fresh, empty directory under the system's temporary folder, named after `prefix`; "" when it
// cannot be made.
inline std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Removes a directory made by makeTempDir with everything in it.
inline void removeTempDir(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace gktest
