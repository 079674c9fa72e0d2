#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>

#include "core/SqlStatement.h"

// One open connection to the local store holding one transaction, for the merges that write a
// whole array of server records at once. After the first statement that fails nothing more is
// run and the transaction rolls back, so the store keeps either all of the array or none of it;
// the caller's in-memory merge goes on regardless. Not committed by `commit` means rolled back.
class StoreTransaction {
public:
    StoreTransaction();
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Runs one statement inside the transaction; false once anything has failed. The text must
    // outlive the transaction (the merges pass their fixed statements).
    bool run(const char* sql, const SqlValues& values);
    // Commits when everything ran, else rolls back; closes the store. True when committed.
    bool commit();

    bool isOpen() const { return database != nullptr; }

private:
    void finish(const char* sql);

    sqlite3* database = nullptr;
    bool failed = false;
    // Each statement text is compiled once per transaction and run again for every record.
    std::map<const char*, std::unique_ptr<SqlStatement>> compiled;
};
