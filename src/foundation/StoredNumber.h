#pragma once

#include <cstdint>
#include <string>

#include "foundation/NumberRange.h"

// A number kept in the stored settings, read back within the range of its kind: the settings file is
// outside data (another version of the game wrote it, or it was damaged), so what it holds is
// brought into range where it is read. A missing key gives the fallback as it is.
class StoredNumber {
public:
    static int read(const std::string& key, int fallback, const NumberRange& range);
    static int64_t read64(const std::string& key, int64_t fallback, const NumberRange& range);
};
