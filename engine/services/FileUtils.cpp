/*
 * Resolves asset names against an ordered list of roots, reads whole files, and writes files under
 * a directory chosen from the environment. The readers and isFileExist go through
 * fullPathForFilename, so they agree on which file a name means. Writing, removing and creating
 * directories take full paths and do not consult the roots.
 */
#include "engine/services/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace loom {

namespace fs = std::filesystem;

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    if (const char* assets = std::getenv("GK_ASSETS_DIR")) searchPaths_.push_back(assets);
}

// Compares whole components between slashes, so "a/../b" and ".." match but "a..b" does not. After
// the last component start becomes size + 1, which ends the loop.
bool FileUtils::hasParentReference(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || hasParentReference(name)) return {};
    std::error_code ec;
    // An absolute name skips the roots; directories do not count as files here or below.
    if (name[0] == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    // The first root that has the file wins, so a path added at the front overrides the later
    // ones.
    for (const std::string& root : searchPaths_) {
        // A slash is added only where needed; an empty root leaves the name relative to the
        // working directory.
        std::string candidate = root.empty() || root.back() == '/' ? root + name : root + "/" + name;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text = getStringFromFile(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::getWritablePath() const {
    // The environment is read only while no path is set, so setWritablePath with an empty string
    // brings the defaults back. A variable that is set but empty counts as unset.
    if (writablePath_.empty()) {
        std::string dir;
        if (const char* env = std::getenv("GK_WRITABLE_DIR"); env && *env) {
            dir = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::string(xdg) + "/glimmerknot";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::string(home) + "/.local/share/glimmerknot";
        } else {
            dir = "/tmp/glimmerknot";
        }
        if (dir.back() != '/') dir += '/';
        writablePath_ = dir;
    }
    // Repeated on each call, so a directory deleted in the meantime is made again.
    createDirectories(writablePath_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path;
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& contents) const {
    if (fullPath.empty() || hasParentReference(fullPath)) return false;
    // The same directory means the same file system, which rename needs to replace the target in
    // one step.
    std::string temp = fullPath + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    // The call stands left of && so that it runs even after an earlier failure; the file is thus
    // always closed. Data is synced before the rename, or a crash could leave the new name on
    // incomplete contents.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // Also false when there was nothing to remove.
    return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectories(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a directory that already exists, so the result is asked
    // of the file system instead.
    return fs::is_directory(path, ec);
}

}  // namespace loom
