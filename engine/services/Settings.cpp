/*
 * Keeps typed values in a map and stores them as one JSON object. The first access loads the file;
 * setters change only the map and mark it dirty. flushPending, registered with the Director, then
 * writes the whole map, so several changes made before it runs cost one write. dirty_ means the
 * map differs from the file, while writePending_ means a write has yet to be tried; they part ways
 * when a write fails.
 */
#include "engine/services/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

namespace loom {

namespace {
// NaN and the infinities are written as NaN / Infinity / -Infinity and read back: without this
// the writer leaves the value out and the next start finds the whole store unreadable.
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;
// Has to go with the write flag: the parser refuses NaN and Infinity without it.
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;
}  // namespace

// The static initialiser runs once, so the flush hook is registered once too.
Settings* Settings::getInstance() {
    static Settings* instance = Director::finishedEachFrame(new Settings(), &Settings::flushPending);
    return instance;
}

Settings::Settings() = default;

// The default path is worked out on first need. Setting an empty path therefore brings the default
// back.
const std::string& Settings::getFilePath() const {
    if (path_.empty()) path_ = FileUtils::getInstance()->getWritablePath() + "settings.json";
    return path_;
}

// Unsaved changes are dropped with the old path, not written to either file; call flush first to
// keep them.
void Settings::setFilePath(const std::string& path) {
    path_ = path;
    reload();
}

void Settings::reload() {
    values_.clear();
    loaded_ = false;
    dirty_ = false;
    writePending_ = false;
    load();
}

void Settings::ensureLoaded() const {
    if (!loaded_) load();
}

// Const because the getters trigger it; it fills mutable state.
void Settings::load() const {
    // Set before anything can fail, so a missing or unreadable file counts as loaded and is not
    // tried again by every getter.
    loaded_ = true;
    corruptOnLoad_ = false;
    values_.clear();
    const std::string& path = getFilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // never written yet
    std::ostringstream text;
    text << in.rdbuf();
    std::string contents = text.str();
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(contents.data(), contents.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        corruptOnLoad_ = true;
        // Keep the unreadable file for a human to look at; start empty.
        std::rename(path.c_str(), (path + ".corrupt").c_str());
        logWrite(LogLevel::Warn, "settings", "the settings file could not be read; starting with defaults");
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const auto& v = it->value;
        // The integer test comes before the general number test: 3 stays an int64, while 3.5 and
        // integers too large for int64 become doubles. Nulls, arrays and objects are not kept.
        if (v.IsBool()) {
            values_[key] = v.GetBool();
        } else if (v.IsInt64()) {
            values_[key] = int64_t(v.GetInt64());
        } else if (v.IsNumber()) {
            values_[key] = v.GetDouble();
        } else if (v.IsString()) {
            values_[key] = std::string(v.GetString(), v.GetStringLength());
        }
    }
}

std::string Settings::serialise() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      kWriteFlags>
        writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), rapidjson::SizeType(key.size()));
        if (auto* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else if (auto* i = std::get_if<int64_t>(&value)) {
            writer.Int64(*i);
        } else if (auto* d = std::get_if<double>(&value)) {
            writer.Double(*d);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            writer.String(s->data(), rapidjson::SizeType(s->size()));
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool Settings::flush() {
    // Cleared before the attempt, so a failed write is not repeated on every flushPending. dirty_
    // stays set in that case, and the next change asks for a write again.
    writePending_ = false;
    // Without this, a flush before the first access would replace the stored values with an empty
    // object.
    ensureLoaded();
    std::string contents = serialise();
    const std::string& path = getFilePath();
    std::size_t slash = path.find_last_of('/');
    // A bare file name or a file directly under the root has no directory to create.
    if (slash != std::string::npos && slash > 0)
        FileUtils::getInstance()->createDirectories(path.substr(0, slash));
    // Works for one flush: the text goes to the .tmp file only, the real file stays as it was and
    // dirty_ remains set.
    if (failBeforeRename_) {
        failBeforeRename_ = false;
        std::ofstream(path + ".tmp", std::ios::binary) << contents;
        return false;
    }
    if (!FileUtils::getInstance()->writeFileAtomically(path, contents)) return false;
    dirty_ = false;
    return true;
}

void Settings::markDirty() {
    dirty_ = true;
    writePending_ = true;
}

void Settings::flushPending() {
    if (writePending_ && dirty_) flush();
}

// Values are not converted to bool: a stored integer 1 gives the fallback.
bool Settings::getBool(const std::string& key, bool fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

// Doubles are accepted and cut towards zero, so 3.9 gives 3 and -3.9 gives -3; bools and strings
// give the fallback.
int64_t Settings::getInt64(const std::string& key, int64_t fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
    if (auto* d = std::get_if<double>(&it->second)) {
        // The limits lie just inside the int64 range of about 9.223e18, beyond which the cast is
        // undefined. The last comparison is true only for NaN.
        if (*d >= 9.2e18 || *d <= -9.2e18 || *d != *d) return fallback;
        return int64_t(*d);
    }
    return fallback;
}

// Values outside int's range stop at its ends instead of wrapping: 5000000000 gives 2147483647.
int Settings::getInt(const std::string& key, int fallback) const {
    if (!hasKey(key)) return fallback;
    int64_t v = getInt64(key, fallback);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int(v);
}

// Integers are accepted too; beyond 2^53 they may be rounded.
double Settings::getDouble(const std::string& key, double fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    if (auto* i = std::get_if<int64_t>(&it->second)) return double(*i);
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    return float(getDouble(key, fallback));
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

// Like the other setters, replaces whatever type the key held. Loading first matters, since a
// later load would clear the map and lose the new value.
void Settings::setBool(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = value;
    markDirty();
}

void Settings::setInt64(const std::string& key, int64_t value) {
    ensureLoaded();
    values_[key] = value;
    markDirty();
}

void Settings::setDouble(const std::string& key, double value) {
    ensureLoaded();
    values_[key] = value;
    markDirty();
}

void Settings::setString(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
    markDirty();
}

bool Settings::hasKey(const std::string& key) const {
    ensureLoaded();
    return values_.count(key) != 0;
}

void Settings::deleteKey(const std::string& key) {
    ensureLoaded();
    // Deleting an absent key changes nothing and causes no write.
    if (values_.erase(key)) markDirty();
}

}  // namespace loom
