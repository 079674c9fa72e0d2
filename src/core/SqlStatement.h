#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "foundation/NumberRange.h"

// Integers bound to a statement's "?" places, in order.
using SqlValues = std::vector<int64_t>;

// One prepared statement on an open store connection, finalised when it goes out of scope. The
// store's statement texts are fixed; every value that varies (from a reply, a request or the
// stored settings) is bound to a place, so no outside value can change what a statement does.
// Used by the local store and the player-state merges.
class SqlStatement {
public:
    SqlStatement(sqlite3* database, const char* sql, const SqlValues& values = {});
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Ready to run again from the start with other values (the compiled statement is kept).
    bool rebind(const SqlValues& values);

    // Steps once: true while a row is there to read; false at the end or on an error.
    bool nextRow();
    // Steps to the end: true when the statement ran without an error.
    bool run();
    // True once stepping reached the end without an error.
    bool finished() const { return done && !failed; }
    bool hasFailed() const { return failed; }

    // A column of the current row; NULL reads as 0, and values beyond the int range clamp to it.
    int columnInt(int index) const;
    // The same brought into the range of the column's kind: the file is outside data.
    int columnInt(int index, const NumberRange& range) const { return range.clampInt(columnInt64(index)); }
    int64_t columnInt64(int index) const;

private:
    bool bind(const SqlValues& values);

    sqlite3_stmt* statement = nullptr;
    bool done = false;
    bool failed = false;
};
