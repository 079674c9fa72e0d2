/*
 * Reads whole numbers from the stored settings and clamps them to the caller's range.
 */
#include "foundation/StoredNumber.h"

#include "engine/services/Settings.h"

int StoredNumber::read(const std::string& key, int fallback, const NumberRange& range) {
    const loom::Settings* settings = loom::Settings::getInstance();
    // The key is tested first so that a fallback outside the range comes back unclamped.
    return settings->hasKey(key) ? range.clampInt(settings->getInt64(key, fallback)) : fallback;
}

int64_t StoredNumber::read64(const std::string& key, int64_t fallback, const NumberRange& range) {
    const loom::Settings* settings = loom::Settings::getInstance();
    return settings->hasKey(key) ? range.clamp(settings->getInt64(key, fallback)) : fallback;
}
