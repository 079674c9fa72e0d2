/*
 * Runs one prepared statement: the constructor binds the values, next() or run() steps it, and the
 * column readers look at the row next() has just reached. A failure to prepare, bind or step sets
 * failed_ for good, and next() then steps no further.
 */
#include "server/SqlQuery.h"

#include <algorithm>
#include <climits>

#include "server/Database.h"

namespace gkserver {

SqlQuery::SqlQuery(Database& db, const char* sql, std::initializer_list<SqlValue> values) {
    statement_ = db.statement(sql, cached_);
    if (!statement_) {
        failed_ = true;
        return;
    }
    // SQLite numbers parameters from 1, but the columns read below from 0.
    int index = 1;
    for (const SqlValue& value : values) {
        int result = SQLITE_OK;
        if (const int64_t* number = std::get_if<int64_t>(&value)) {
            result = sqlite3_bind_int64(statement_, index, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            // SQLITE_TRANSIENT makes SQLite copy the text, since the bound values may be gone
            // before the first step.
            result = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK) failed_ = true;
        ++index;
    }
}

SqlQuery::~SqlQuery() {
    if (!statement_) return;
    // A cached statement outlives this object, so it is cleared for its next user; any other is
    // ended here.
    if (cached_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    } else {
        sqlite3_finalize(statement_);
    }
}

bool SqlQuery::next() {
    if (failed_ || !statement_) return false;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) failed_ = true;
    return false;
}

bool SqlQuery::run() {
    while (next()) {
    }
    return !failed_;
}

int64_t SqlQuery::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

int SqlQuery::number(int column) const {
    // Clamped rather than cut: 3000000000 reads as INT_MAX, not as a negative number.
    return static_cast<int>(std::clamp<int64_t>(integer(column), INT_MIN, INT_MAX));
}

std::string SqlQuery::text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace gkserver
