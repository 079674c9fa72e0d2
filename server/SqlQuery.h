#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

namespace gkserver {

// A value bound to a statement's "?": a whole number or a text.
using SqlValue = std::variant<int64_t, std::string>;

class Database;

// One statement of the server's database, its values bound in order and its rows read one at a
// time. Every value reaches SQLite through binding, never through the statement's text. The
// statement comes prepared from the database's cache and goes back to it, reset, at the end.
class SqlQuery {
public:
    SqlQuery(Database& db, const char* sql, std::initializer_list<SqlValue> values = {});
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    // Steps to the next row; false at the end or on an error.
    bool next();
    // Runs a statement that returns no rows (or steps through all of them).
    bool run();
    bool failed() const { return failed_; }

    int64_t integer(int column) const;
    int number(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool cached_ = false;
    bool failed_ = false;
};

}  // namespace gkserver
