/*
 * Holds the tables as SQL text and the steps that bring a database file up to kVersion. migrate()
 * reads the file's user_version, which is also the index of the next step in kSteps, and runs the
 * steps in order, each in a transaction that also writes the new version number. A new file starts
 * at version 0, gets its tables from the first step and its seeded rows from the second. A file
 * that has passed a step does not run it again, so a change to the tables needs a further step and
 * a higher kVersion.
 */
#include "server/Schema.h"

#include <string>

#include "server/Database.h"
#include "server/SeedWorld.h"

namespace gkserver {

namespace {

// Version 1: players and their records, sessions, the social side, rewards and purchases.
const char* const kTables =
    "CREATE TABLE players ("
    " idx INTEGER PRIMARY KEY AUTOINCREMENT,"
    " identity TEXT NOT NULL UNIQUE,"
    " device_id TEXT NOT NULL DEFAULT '',"
    " user_id TEXT NOT NULL UNIQUE,"
    " user_key_hash TEXT NOT NULL DEFAULT '',"
    " name TEXT NOT NULL DEFAULT '',"
    " is_bot INTEGER NOT NULL DEFAULT 0,"
    " coin INTEGER NOT NULL DEFAULT 100 CHECK (coin >= 0),"
    " piece INTEGER NOT NULL DEFAULT 0 CHECK (piece >= 0),"
    " best_stage INTEGER NOT NULL DEFAULT 0,"
    " puzzle INTEGER NOT NULL DEFAULT 0,"
    " brush INTEGER NOT NULL DEFAULT 5 CHECK (brush >= 0),"
    " brush_max INTEGER NOT NULL DEFAULT 5,"
    " brush_since INTEGER NOT NULL DEFAULT -1,"
    " membership_type INTEGER NOT NULL DEFAULT 0,"
    " membership_until INTEGER NOT NULL DEFAULT 0,"
    " total_payment INTEGER NOT NULL DEFAULT 0,"
    " brush_count INTEGER NOT NULL DEFAULT 0,"
    " onemore_count INTEGER NOT NULL DEFAULT 0,"
    " onemore_payment INTEGER NOT NULL DEFAULT 0,"
    " rate_count INTEGER NOT NULL DEFAULT 0,"
    " coin1 INTEGER NOT NULL DEFAULT 0, coin2 INTEGER NOT NULL DEFAULT 0, coin3 INTEGER NOT NULL DEFAULT 0,"
    " coin4 INTEGER NOT NULL DEFAULT 0, coin5 INTEGER NOT NULL DEFAULT 0, coin6 INTEGER NOT NULL DEFAULT 0,"
    " daily_claims INTEGER NOT NULL DEFAULT 0,"
    " welcome_back INTEGER NOT NULL DEFAULT 0,"
    " created_at INTEGER NOT NULL DEFAULT 0,"
    " last_seen INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE sessions ("
    " key_hash TEXT PRIMARY KEY,"
    " player INTEGER NOT NULL REFERENCES players(idx),"
    " expires_at INTEGER NOT NULL);"
    "CREATE INDEX sessions_player ON sessions(player);"
    "CREATE TABLE items ("
    " player INTEGER NOT NULL REFERENCES players(idx), item INTEGER NOT NULL,"
    " count INTEGER NOT NULL DEFAULT 0 CHECK (count >= 0), unlocked INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (player, item)) WITHOUT ROWID;"
    "CREATE TABLE stage_records ("
    " player INTEGER NOT NULL REFERENCES players(idx), stage INTEGER NOT NULL, episode INTEGER NOT NULL,"
    " play1count INTEGER NOT NULL DEFAULT 0, play2count INTEGER NOT NULL DEFAULT 0,"
    " play3count INTEGER NOT NULL DEFAULT 0, play4count INTEGER NOT NULL DEFAULT 0,"
    " star INTEGER NOT NULL DEFAULT 0, playtime INTEGER NOT NULL DEFAULT 0,"
    " collection_status INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (player, stage)) WITHOUT ROWID;"
    "CREATE INDEX stage_records_by_stage ON stage_records(stage, playtime);"
    "CREATE TABLE puzzle_records ("
    " player INTEGER NOT NULL REFERENCES players(idx), stage INTEGER NOT NULL, episode INTEGER NOT NULL,"
    " unlock1 INTEGER NOT NULL DEFAULT 0, unlock2 INTEGER NOT NULL DEFAULT 0, unlock3 INTEGER NOT NULL DEFAULT 0,"
    " play1count INTEGER NOT NULL DEFAULT 0, play2count INTEGER NOT NULL DEFAULT 0,"
    " play3count INTEGER NOT NULL DEFAULT 0,"
    " play1time INTEGER NOT NULL DEFAULT 0, play2time INTEGER NOT NULL DEFAULT 0,"
    " play3time INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (player, stage)) WITHOUT ROWID;"
    "CREATE TABLE episodes ("
    " player INTEGER NOT NULL REFERENCES players(idx), episode INTEGER NOT NULL,"
    " PRIMARY KEY (player, episode)) WITHOUT ROWID;"
    "CREATE TABLE friends ("
    " player INTEGER NOT NULL REFERENCES players(idx), friend INTEGER NOT NULL REFERENCES players(idx),"
    " PRIMARY KEY (player, friend)) WITHOUT ROWID;"
    // A wand sent ("GIFT") or asked for ("ASK"); open until the receiver claims or answers it.
    "CREATE TABLE gifts ("
    " id INTEGER PRIMARY KEY,"
    " kind TEXT NOT NULL CHECK (kind IN ('GIFT', 'ASK')),"
    " sender INTEGER NOT NULL REFERENCES players(idx),"
    " receiver INTEGER NOT NULL REFERENCES players(idx),"
    " sent_at INTEGER NOT NULL,"
    " answered_at INTEGER);"
    "CREATE INDEX gifts_open ON gifts(receiver, kind, answered_at);"
    "CREATE INDEX gifts_sent ON gifts(sender, kind, sent_at);"
    // One stamp a day: the day is the server clock's day number.
    "CREATE TABLE daily_stamps ("
    " player INTEGER NOT NULL REFERENCES players(idx), day INTEGER NOT NULL, stamp INTEGER NOT NULL,"
    " PRIMARY KEY (player, day)) WITHOUT ROWID;"
    "CREATE TABLE admin_gifts ("
    " id INTEGER PRIMARY KEY, type INTEGER NOT NULL, title TEXT NOT NULL, description TEXT NOT NULL,"
    " category INTEGER NOT NULL, subcategory INTEGER NOT NULL, amount INTEGER NOT NULL,"
    " active INTEGER NOT NULL DEFAULT 1);"
    "CREATE TABLE admin_gift_claims ("
    " gift INTEGER NOT NULL REFERENCES admin_gifts(id), player INTEGER NOT NULL REFERENCES players(idx),"
    " claimed_at INTEGER NOT NULL,"
    " PRIMARY KEY (gift, player)) WITHOUT ROWID;"
    // A store order id or a gold or piece payment id is granted once; only a digest of the receipt
    // is kept.
    "CREATE TABLE purchases ("
    " method INTEGER NOT NULL, payment_id TEXT NOT NULL,"
    " player INTEGER NOT NULL REFERENCES players(idx), product TEXT NOT NULL,"
    " receipt_hash TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL,"
    " PRIMARY KEY (method, payment_id)) WITHOUT ROWID;"
    "CREATE TABLE plays ("
    " playidx TEXT PRIMARY KEY, player INTEGER NOT NULL REFERENCES players(idx), stage INTEGER NOT NULL,"
    " started_at INTEGER NOT NULL, completed INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
    "CREATE INDEX plays_player ON plays(player);"
    // The digest of the last synchronisation applied for a player, so a resent one is not applied twice.
    "CREATE TABLE sync_marks ("
    " player INTEGER PRIMARY KEY REFERENCES players(idx), digest TEXT NOT NULL, applied_at INTEGER NOT NULL);";

// The time is unused; the parameter is there to fit Step. The statements have no IF NOT EXISTS, so
// the step works only on a file without these tables. Several rules live in the tables themselves:
// a write that would take coin, piece, brush or an item count below 0 fails, and the primary keys
// refuse a second stamp on one day, a second claim of one gift by a player and a second purchase
// with the same method and payment id.
bool createTables(Database& db, int64_t) {
    return db.exec(kTables);
}

// Runs after createTables because it inserts into its tables. The migration time becomes the
// seeded players' created_at and last_seen.
bool seedWorld(Database& db, int64_t now) {
    return SeedWorld::plant(db, now);
}

using Step = bool (*)(Database&, int64_t);
// The index is the version a step starts from: kSteps[0] takes a file from 0 to 1. Append new
// steps and raise kVersion with them; a slot without an initializer would be a null pointer that
// migrate() calls.
const Step kSteps[Schema::kVersion] = {createTables, seedWorld};

}  // namespace

int Schema::version(Database& db) {
    return static_cast<int>(db.value("PRAGMA user_version"));
}

bool Schema::migrate(Database& db, int64_t now, int target) {
    // A file already at or above the target runs no step and counts as success, and a target above
    // kVersion stops at kVersion. From version 0 with target 1 only the tables are made, without
    // the seeded rows.
    for (int from = version(db); from < target && from < kVersion; ++from) {
        if (!db.begin()) return false;
        const std::string stamp = "PRAGMA user_version=" + std::to_string(from + 1);
        // user_version is part of the transaction, so the step's changes and its number are stored
        // together or not at all. Steps committed earlier in the loop stay when a later one fails,
        // and the next call goes on from there.
        if (!kSteps[from](db, now) || !db.exec(stamp.c_str()) || !db.commit()) {
            db.rollback();
            return false;
        }
    }
    return true;
}

}  // namespace gkserver
