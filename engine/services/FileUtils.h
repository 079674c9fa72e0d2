#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loom {

// Finds asset files along the search paths and reads them whole; knows the writable directory.
// A path with a ".." component is never opened, so no asset name can reach outside the roots.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an asset ("" when no search path has it). An absolute path is checked as is.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text or bytes; empty for a missing or unreadable file.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Ends with "/". Defaults to $GK_WRITABLE_DIR, else $XDG_DATA_HOME/glimmerknot, else
    // ~/.local/share/glimmerknot; created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Writes a new file next to the target and renames it over, so readers see the old contents or
    // the new ones, never half.
    bool writeFileAtomically(const std::string& fullPath, const std::string& contents) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectories(const std::string& path) const;

    static bool hasParentReference(const std::string& path);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
};

}  // namespace loom
