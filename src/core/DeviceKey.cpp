/*
 * Hands out a key of 64 lowercase hex digits, read from its file when that holds a well-formed
 * one, otherwise drawn at random and written there.
 */
#include "core/DeviceKey.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/services/FileUtils.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr const char* kHexDigits = "0123456789abcdef";

// The match is exact: a cut-off text, an uppercase digit or a trailing line break fails, and get
// then writes another key over the file.
bool isKey(const std::string& text) {
    return text.size() == kKeyBytes * 2 && text.find_first_not_of(kHexDigits) == std::string::npos;
}

std::string readKey(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string makeKey() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    std::string key;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        const int value = byte(device);
        // High half first: 167 is 0xa7 and gives "a7".
        key += kHexDigits[value >> 4];
        key += kHexDigits[value & 0xf];
    }
    return key;
}

// A key that could not be kept serves until the end of the run rather than a new one per call.
std::string& unkeptKey() {
    static std::string key;
    return key;
}

}  // namespace

std::string DeviceKey::get() {
    loom::FileUtils* files = loom::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kFileName;
    const std::string kept = readKey(path);
    if (isKey(kept)) return kept;
    if (!isKey(unkeptKey())) unkeptKey() = makeKey();
    // Copied before the write, because clearing the held key on success would empty a reference to
    // it as well.
    const std::string key = unkeptKey();
    if (files->writeFileAtomically(path, key)) unkeptKey().clear();
    return key;
}
