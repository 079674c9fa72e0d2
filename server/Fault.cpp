/*
 * Turns the text name of a fault into its Kind by walking a small table.
 */
#include "server/Fault.h"

#include <utility>

namespace gkserver {

// The match is exact, case included. When no name fits, `kind` keeps the value the caller gave it.
bool Fault::kindFromName(const std::string& name, Kind& kind) {
    const std::pair<const char*, Kind> names[] = {{"delay", Kind::Delay},
                                                  {"http", Kind::Http},
                                                  {"status", Kind::Status},
                                                  {"garbage", Kind::Garbage},
                                                  {"tampered", Kind::Tampered}};
    for (const auto& entry : names) {
        if (name == entry.first) {
            kind = entry.second;
            return true;
        }
    }
    return false;
}

}  // namespace gkserver
