#pragma once

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/SqlStatement.h"
#include "core/UserStage.h"

// The local store: the player's stage, jigsaw, episode and item-use records in the SQLite file
// "gknotsave.db3" of the writable directory, so that the game goes on without a connection. It
// answers the offline-capable server commands from local data, marks what changed offline for the
// next "mobile/sync", caches the player's counters in the stored settings and wipes everything when
// another account signs in. One instance; the connection is opened and closed around every
// operation. Used by the launch, the loading flows, the request queue and the player-state merges.
class DatabaseUtil {
public:
    // A stage row's counts as a query lists them, and their reading from column `first` on, each
    // brought into its range.
    static constexpr const char* kStageCountColumns =
        "star, play1count, play2count, play3count, play4count, playtime";
    static void readStageCounts(const SqlStatement& row, int first, UserStage& record);

    static constexpr const char* kFileName = "gknotsave.db3";

    static DatabaseUtil* getInstance();
    // Drops the one instance (closing any connection) so that the next getInstance starts afresh.
    static void destroyInstance();

    // At launch: the four tables and the first episode, then the cached counters into the player
    // state with the wand refill caught up. A file whose schema SQLite cannot read for what it holds
    // (no database, a malformed one, a format it does not know) is moved aside as
    // "gknotsave.db3.damaged-<seconds>" (kept for support, never deleted) and a fresh store takes its
    // place; the counters are loaded whether or not a store opens.
    void init();
    // The store file opens (it is closed again at once).
    bool canUse();

    // Opens the store file, or hands out the connection already open (each open needs its close).
    // Null when the file cannot be opened or is not a database.
    sqlite3* open();
    void close();

    // Runs one statement; openAndClose false runs it on the connection already open. False when
    // the statement could not run.
    bool execute(const std::string& sql, bool openAndClose);
    bool execute(const std::string& sql, const SqlValues& values, bool openAndClose);
    // First column of the first row, 0 when there is none or the statement fails.
    int getValue(const std::string& sql);
    int getValue(const std::string& sql, const SqlValues& values);

    // The local answer to a request that could not reach the server; `params` is the request's
    // JSON object. Commands the store does not know are ignored.
    void send(const rapidjson::Value& params);

    // Records changed offline wait to be sent.
    bool hasSync();
    // The server took the last "mobile/sync": the records its texts carried are marked as known to
    // it and the journal rows it counted leave; whatever changed since waits for the next sync.
    void syncComplete();
    // The three texts of "mobile/sync": "stagelist", "puzzlelist", "itemuse".
    std::string getStageList();
    std::string getPuzzleList();
    std::string getItemList();

    // Another account signed in on this device: every record and cached counter goes back to a
    // new player's, who starts on the first episode; the player and user ids stay.
    void reset();

    std::string getPath() const;

    // The open connection, null between operations.
    sqlite3* database = nullptr;

private:
    DatabaseUtil() = default;
    ~DatabaseUtil();
    void createTables();
    bool setAsideDamagedFile();
    void loadCachedSettings();
    void catchUpBrush();
    // Rows of a sync query, "|"-joined columns, "&&"-joined rows, each row's values kept in `sent`
    // (none when the read broke off); false when the read broke off.
    bool readSyncRows(const char* sql, int columns, std::string& text, std::vector<SqlValues>& sent);
    void forgetSent();
    void countStageStart(int stage, int step);
    // The row of `record.stage` into the record; false without one.
    bool readStageRow(UserStage& record);
    bool isPuzzleUnlocked(int stage, int step);

    void answerItemUnlock(const rapidjson::Value& params);
    void answerStageStart(const rapidjson::Value& params);
    void answerStageUpdate(const rapidjson::Value& params);
    void answerStageCompleted(const rapidjson::Value& params);
    void answerStageUseItem(const rapidjson::Value& params);
    void answerPuzzleUnlock(const rapidjson::Value& params);
    void answerPuzzleStart(const rapidjson::Value& params);
    void answerPuzzleCompleted(const rapidjson::Value& params);
    void answerUserEpisode(const rapidjson::Value& params);

    int openCount = 0;
    // The last open failed on a file whose contents are no usable database.
    bool openFoundDamage = false;
    // What the last sync texts carried: the rows as sent, and the last journal row counted.
    std::vector<SqlValues> sentStages;
    std::vector<SqlValues> sentPuzzles;
    int64_t sentJournalEnd = 0;

    static DatabaseUtil* s_Instance;
};
