/*
 * Wraps a batch of writes in one transaction, from BEGIN in the constructor to `finish`, which
 * closes the store on every path. `finish` also clears `database`, so the destructor does nothing
 * after `commit`.
 */
#include "core/StoreTransaction.h"

#include "core/DatabaseUtil.h"

StoreTransaction::StoreTransaction() {
    database = DatabaseUtil::getInstance()->open();
    if (!database) return;
    failed = !SqlStatement(database, "BEGIN TRANSACTION").run();
}

StoreTransaction::~StoreTransaction() {
    if (database) finish("ROLLBACK TRANSACTION");
}

bool StoreTransaction::run(const char* sql, const SqlValues& values) {
    if (!database || failed) return false;
    // Keyed by the pointer, not the characters; a new key starts as null and is compiled below.
    std::unique_ptr<SqlStatement>& statement = compiled[sql];
    if (statement)
        failed = !statement->rebind(values) || !statement->run();
    else
        failed = !(statement = std::make_unique<SqlStatement>(database, sql, values))->run();
    return !failed;
}

bool StoreTransaction::commit() {
    if (!database) return false;
    if (failed) {
        finish("ROLLBACK TRANSACTION");
        return false;
    }
    compiled.clear();
    const bool committed = SqlStatement(database, "COMMIT TRANSACTION").run();
    // A commit that fails (a full disk, say) leaves the transaction open: undo it before closing.
    finish(committed ? nullptr : "ROLLBACK TRANSACTION");
    return committed;
}

void StoreTransaction::finish(const char* sql) {
    compiled.clear();
    // SQLite may already have rolled back by itself after a serious error; autocommit is then on
    // again and a ROLLBACK would fail.
    if (sql && !sqlite3_get_autocommit(database)) SqlStatement(database, sql).run();
    database = nullptr;
    DatabaseUtil::getInstance()->close();
}
