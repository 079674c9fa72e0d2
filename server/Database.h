#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "server/SqlQuery.h"

namespace gkserver {

// The server's one SQLite file, in write-ahead-log mode, opened once for the life of the server.
// The command router runs one command at a time on it, each inside a transaction that is rolled
// back whole when the command fails.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates the file (and its folder) when missing. False with `error` set when it cannot.
    bool open(const std::string& path, std::string* error);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Statements without values (schema, pragmas); false on an error.
    bool exec(const char* sql);
    bool run(const char* sql, std::initializer_list<SqlValue> values = {});
    // The first column of the first row; `fallback` without a row.
    int64_t value(const char* sql, std::initializer_list<SqlValue> values = {}, int64_t fallback = 0);
    int64_t lastInsertId() const;

    bool begin();
    bool commit();
    void rollback();

    // The statement prepared for this text: the cached one (`cached` true) unless that one is in
    // use right now, then a fresh one the caller finalises. Null when the text does not prepare.
    sqlite3_stmt* statement(const char* sql, bool& cached);

private:
    void dropStatements();

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace gkserver
