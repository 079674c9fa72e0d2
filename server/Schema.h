#pragma once

#include <cstdint>

namespace gkserver {

class Database;

// The database's tables, built and brought up to date by the server itself: each step takes the
// file from one version (SQLite's user_version) to the next inside one transaction, so a file of
// any earlier version opens with its data kept.
class Schema {
public:
    static constexpr int kVersion = 2;

    static int version(Database& db);
    // Runs the steps from the file's version up to `target`; false when one fails (that step is
    // undone and the file stays at the version before it).
    static bool migrate(Database& db, int64_t now, int target = kVersion);
};

}  // namespace gkserver
