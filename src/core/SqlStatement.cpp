/*
 * Carries one SQLite statement from preparation through binding and stepping to reading columns.
 * Two flags steer it: `failed` blocks stepping after an error, and `done` blocks it after the last
 * row, until `rebind` starts over. Column reads give 0 in either state.
 */
#include "core/SqlStatement.h"

#include <climits>
#include <cstring>

namespace {

// Our statements are single; anything after the first one would be silently dropped by SQLite,
// so a text that holds more than one is refused instead.
bool onlyBlanksFollow(const char* tail) {
    if (!tail) return true;
    // "; \n" passes, while "; SELECT 1" or a trailing SQL comment does not.
    return tail[std::strspn(tail, " \t\r\n;")] == '\0';
}

}  // namespace

SqlStatement::SqlStatement(sqlite3* database, const char* sql, const SqlValues& values) {
    // Assumed failed until binding succeeds, so every early return leaves a statement that will
    // not step.
    failed = true;
    if (!database || !sql) return;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, &tail) != SQLITE_OK || !statement) return;
    if (!onlyBlanksFollow(tail)) return;
    failed = !bind(values);
}

bool SqlStatement::bind(const SqlValues& values) {
    // SQLite reads an unbound place as NULL without an error, so a short list is refused here.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != values.size()) return false;
    for (std::size_t place = 0; place < values.size(); ++place)
        if (sqlite3_bind_int64(statement, static_cast<int>(place) + 1, values[place]) != SQLITE_OK)
            return false;
    return true;
}

bool SqlStatement::rebind(const SqlValues& values) {
    if (!statement) return false;
    // The reset must come first: SQLite rejects binding on a statement that is still being
    // stepped.
    sqlite3_reset(statement);
    done = false;
    failed = !bind(values);
    return !failed;
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement);
}

bool SqlStatement::nextRow() {
    if (failed || done) return false;
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE)
        done = true;
    else
        failed = true;
    return false;
}

bool SqlStatement::run() {
    while (nextRow()) {
    }
    return finished();
}

int64_t SqlStatement::columnInt64(int index) const {
    if (failed || done || index < 0 || index >= sqlite3_column_count(statement)) return 0;
    return sqlite3_column_int64(statement, index);
}

int SqlStatement::columnInt(int index) const {
    const int64_t value = columnInt64(index);
    // A stored 3000000000 reads as 2147483647 instead of wrapping to a negative number.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
