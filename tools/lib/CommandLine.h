#pragma once

#include <cstring>

namespace gkt {

// The value after `name` on a tool's command line ("--out DIR"), or null when it is not given.
inline const char* argument(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

}  // namespace gkt
