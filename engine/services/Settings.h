#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace loom {

// The app's typed key-value store, kept as one JSON file in the writable directory. Changes are
// written at the end of the frame they happen in (also the frame that ends the main loop), and at
// once by `flush`; each write replaces the file whole (new file, then rename), so a crash never
// leaves half a store. Keys are opaque text.
class Settings {
public:
    static Settings* getInstance();

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    int64_t getInt64(const std::string& key, int64_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value) { setInt64(key, value); }
    void setInt64(const std::string& key, int64_t value);
    void setFloat(const std::string& key, float value) { setDouble(key, value); }
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    // Writes now; false when the file could not be written (the values stay in memory).
    bool flush();

    // The store file (default: <writable>/settings.json). Setting it reloads from that file.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const;
    // Drops what is in memory and reads the file again, as a restart would.
    void reload();
    // True when the last load found a file it could not read (it was set aside and the store
    // started empty).
    bool lastLoadFoundCorruptFile() const { return corruptOnLoad_; }

    // Test hook: the next flush writes its new file but "crashes" before the rename.
    void failNextFlushBeforeRename() { failBeforeRename_ = true; }

private:
    Settings();
    using Value = std::variant<bool, int64_t, double, std::string>;
    void ensureLoaded() const;
    void load() const;
    void markDirty();
    void flushPending();
    std::string serialise() const;

    mutable std::map<std::string, Value> values_;
    mutable std::string path_;
    mutable bool loaded_ = false;
    mutable bool corruptOnLoad_ = false;
    bool dirty_ = false;
    // Changed since the last write was tried: the end of the frame tries once, not every frame.
    bool writePending_ = false;
    bool failBeforeRename_ = false;
};

}  // namespace loom
