/*
 * Owns one SQLite connection and a cache of prepared statements keyed by their SQL text. open()
 * has to succeed first: without a connection exec() returns false and statement() returns null.
 * run() and value() go through a SqlQuery built on this object, while exec() hands its text
 * straight to SQLite. The connection is opened without SQLite's own mutex, so callers must keep
 * two threads from using it at once.
 */
#include "server/Database.h"

#include <filesystem>

namespace gkserver {

Database::~Database() {
    close();
}

bool Database::open(const std::string& path, std::string* error) {
    close();
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually leaves a handle even when opening fails, so the message is copied out
        // before close() releases it.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    // The log keeps readers and the writer apart; a commit needs no sync of its own with it.
    bool wal = false;
    {
        SqlQuery journal(*this, "PRAGMA journal_mode=WAL");
        wal = journal.next() && journal.text(0) == "wal";
    }
    if (!wal || !exec("PRAGMA synchronous=NORMAL") || !exec("PRAGMA foreign_keys=ON")) {
        if (error) *error = "cannot use the database in write-ahead-log mode";
        close();
        return false;
    }
    return true;
}

void Database::close() {
    // Statements are finalised first; a connection that still has some would linger after
    // sqlite3_close_v2.
    dropStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::dropStatements() {
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    statements_.clear();
}

sqlite3_stmt* Database::statement(const char* sql, bool& cached) {
    cached = false;
    if (!db_) return nullptr;
    auto found = statements_.find(sql);
    if (found != statements_.end() && !sqlite3_stmt_busy(found->second)) {
        cached = true;
        return found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return nullptr;
    }
    // When the cached statement is busy, the new one stays out of the map and `cached` stays
    // false, so the caller owns it.
    if (found == statements_.end()) {
        statements_.emplace(sql, prepared);
        cached = true;
    }
    return prepared;
}

bool Database::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::run(const char* sql, std::initializer_list<SqlValue> values) {
    SqlQuery query(*this, sql, values);
    return query.run();
}

int64_t Database::value(const char* sql, std::initializer_list<SqlValue> values, int64_t fallback) {
    SqlQuery query(*this, sql, values);
    return query.next() ? query.integer(0) : fallback;
}

int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway through
// the work.
bool Database::begin() {
    return exec("BEGIN IMMEDIATE");
}

bool Database::commit() {
    return exec("COMMIT");
}

void Database::rollback() {
    exec("ROLLBACK");
}

}  // namespace gkserver
