#include "core/DatabaseUtil.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "common/RewardTable.h"
#include "core/GameRanges.h"
#include "core/PuzzleRows.h"
#include "core/StoreTransaction.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "foundation/JsonUtil.h"
#include "foundation/StoredNumber.h"

DatabaseUtil* DatabaseUtil::s_Instance = nullptr;

namespace {

const char* const kCreateStatements[] = {
    "CREATE table IF NOT EXISTS tbl_item_use (item integer, count integer)",
    "CREATE table IF NOT EXISTS tbl_stage (stage integer primary key, episode integer, play1count integer, "
    "play2count integer, play3count integer, play4count integer, star integer, playtime integer, sync "
    "integer)",
    "CREATE table IF NOT EXISTS tbl_puzzle (stage integer primary key, episode integer, unlock1 integer, "
    "unlock2 integer, unlock3 integer, play1count integer, play2count integer, play3count integer, "
    "play1time integer, play2time integer, play3time integer, sync integer)",
    "CREATE table IF NOT EXISTS tbl_episode (episode primary key, star, puzzle)",
};
const char* const kFirstEpisodeInsert =
    "INSERT OR IGNORE INTO tbl_episode (episode, star, puzzle) VALUES (1, 0, 0)";

const char* const kJournalInsert = "INSERT OR IGNORE INTO tbl_item_use (item, count) VALUES (?, ?)";

// The column a step writes is picked from fixed statements, never spliced in: a step outside the
// table's columns has no statement and changes nothing.
const char* const kStagePlayCountUpdates[] = {
    "UPDATE tbl_stage SET play1count=?, sync=0 WHERE stage=?",
    "UPDATE tbl_stage SET play2count=?, sync=0 WHERE stage=?",
    "UPDATE tbl_stage SET play3count=?, sync=0 WHERE stage=?",
    "UPDATE tbl_stage SET play4count=?, sync=0 WHERE stage=?",
};
const char* const kPuzzleUnlockInserts[] = {
    "INSERT OR IGNORE INTO tbl_puzzle (stage, episode, unlock1, sync) VALUES (?, ?, 1, 0)",
    "INSERT OR IGNORE INTO tbl_puzzle (stage, episode, unlock2, sync) VALUES (?, ?, 1, 0)",
    "INSERT OR IGNORE INTO tbl_puzzle (stage, episode, unlock3, sync) VALUES (?, ?, 1, 0)",
};
const char* const kPuzzleUnlockUpdates[] = {
    "UPDATE tbl_puzzle SET unlock1=1, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET unlock2=1, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET unlock3=1, sync=0 WHERE stage=?",
};
const char* const kPuzzlePlayCountUpdates[] = {
    "UPDATE tbl_puzzle SET play1count=?, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET play2count=?, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET play3count=?, sync=0 WHERE stage=?",
};
const char* const kPuzzleUnlocked[] = {
    "SELECT COUNT(*) FROM tbl_puzzle WHERE stage=? AND unlock1=1",
    "SELECT COUNT(*) FROM tbl_puzzle WHERE stage=? AND unlock2=1",
    "SELECT COUNT(*) FROM tbl_puzzle WHERE stage=? AND unlock3=1",
};

// A row is marked as sent only while it still holds what the sync carried: one changed since
// waits for the next sync.
const char* const kStageSent =
    "UPDATE tbl_stage SET sync=1 WHERE sync=0 AND stage=? AND IFNULL(episode,0)=? AND IFNULL(play1count,0)=? "
    "AND IFNULL(play2count,0)=? AND IFNULL(play3count,0)=? AND IFNULL(play4count,0)=? AND IFNULL(star,0)=? "
    "AND IFNULL(playtime,0)=?";
const char* const kPuzzleSent =
    "UPDATE tbl_puzzle SET sync=1 WHERE sync=0 AND stage=? AND IFNULL(episode,0)=? AND IFNULL(unlock1,0)=? "
    "AND IFNULL(unlock2,0)=? AND IFNULL(unlock3,0)=? AND IFNULL(play1count,0)=? AND IFNULL(play2count,0)=? "
    "AND IFNULL(play3count,0)=? AND IFNULL(play1time,0)=? AND IFNULL(play2time,0)=? "
    "AND IFNULL(play3time,0)=?";
const char* const kJournalSent = "DELETE FROM tbl_item_use WHERE rowid<=?";

// The fixed statement for column 1..N, or null outside it.
template <std::size_t N>
const char* statementFor(const char* const (&statements)[N], int64_t column) {
    return column >= 1 && column <= static_cast<int64_t>(N) ? statements[column - 1] : nullptr;
}

const int kStageSteps = 4;
const int kJigsawSizes = 3;
const int kSyncedItems = 10;
const int kPiecesItem = UserInfo::kJigsawGiftItem;
const int kPieceGift = RewardTable::kPieceGift;
const int kUnlockedItemCount = RewardTable::kUnlockedItemGift;
const int kStagePieceBonus = RewardTable::kJigsawStageClearBonus;

int param(const rapidjson::Value& params, const char* key) {
    return JsonUtil::getInt(params, key, 0);
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

bool isItemSlot(int item) {
    return item >= 0 && item < UserInfo::kItemSlots;
}

std::string itemCountKey(int kind) {
    return "item_" + std::to_string(kind);
}

std::string itemUnlockKey(int kind) {
    return "item_" + std::to_string(kind) + "_unlock";
}

// Step 1..4 of a stage record; any other step reads step 1's count.
int& stagePlayCount(UserStage& record, int step) {
    switch (step) {
        case 2:
            return record.play2count;
        case 3:
            return record.play3count;
        case 4:
            return record.play4count;
        default:
            return record.play1count;
    }
}

// Size 1..3 of a jigsaw record; any other size reads size 1's.
int& puzzlePlayCount(PuzzleStage& record, int step) {
    switch (step) {
        case 2:
            return record.play2count;
        case 3:
            return record.play3count;
        default:
            return record.play1count;
    }
}

int& puzzlePlayTime(PuzzleStage& record, int step) {
    switch (step) {
        case 2:
            return record.play2time;
        case 3:
            return record.play3time;
        default:
            return record.play1time;
    }
}

bool puzzleUnlock(const PuzzleStage& record, int step) {
    switch (step) {
        case 1:
            return record.unlock1;
        case 2:
            return record.unlock2;
        case 3:
            return record.unlock3;
        default:
            return false;
    }
}

// Failures that say nothing of what the file holds: it is locked, cannot be reached or written, or
// the disk is full. Any other failure to read the schema of a file means its contents are no
// database this game can use; a malformed schema that asks for more memory than there is comes back
// as out of memory, so that counts as the file's too.
bool isPassingTrouble(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

void announce(const char* event) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

void storePieces(const UserInfo* user) {
    loom::Settings::getInstance()->setInt("user_piece", user->piece);
}

}  // namespace

DatabaseUtil* DatabaseUtil::getInstance() {
    if (!s_Instance) s_Instance = new DatabaseUtil();
    return s_Instance;
}

void DatabaseUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

DatabaseUtil::~DatabaseUtil() {
    if (database) sqlite3_close(database);
}

std::string DatabaseUtil::getPath() const {
    return loom::FileUtils::getInstance()->getWritablePath() + kFileName;
}

sqlite3* DatabaseUtil::open() {
    if (database) {
        ++openCount;
        return database;
    }
    sqlite3* connection = nullptr;
    const int result =
        sqlite3_open_v2(getPath().c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A file that is there but is no database opens fine and fails at the first statement: read
    // the schema once so that such a store counts as unusable too.
    if (result != SQLITE_OK || !SqlStatement(connection, "SELECT COUNT(*) FROM sqlite_master").run()) {
        const int failure = connection ? sqlite3_errcode(connection) : result;
        openFoundDamage = !isPassingTrouble(failure) && std::filesystem::is_regular_file(getPath());
        sqlite3_close(connection);
        return nullptr;
    }
    openFoundDamage = false;
    database = connection;
    openCount = 1;
    return database;
}

void DatabaseUtil::close() {
    if (!database || --openCount > 0) return;
    sqlite3_close(database);
    database = nullptr;
    openCount = 0;
}

bool DatabaseUtil::canUse() {
    if (!open()) return false;
    close();
    return true;
}

bool DatabaseUtil::execute(const std::string& sql, bool openAndClose) {
    return execute(sql, {}, openAndClose);
}

bool DatabaseUtil::execute(const std::string& sql, const SqlValues& values, bool openAndClose) {
    if (openAndClose && !open()) return false;
    const bool ran = SqlStatement(database, sql.c_str(), values).run();
    if (openAndClose) close();
    return ran;
}

int DatabaseUtil::getValue(const std::string& sql) {
    return getValue(sql, {});
}

int DatabaseUtil::getValue(const std::string& sql, const SqlValues& values) {
    if (!open()) return 0;
    int value = 0;
    {
        SqlStatement statement(database, sql.c_str(), values);
        if (statement.nextRow()) value = statement.columnInt(0);
    }
    close();
    return value;
}

void DatabaseUtil::init() {
    // A file that is no usable database is kept aside, and the player goes on with a fresh store.
    if (!open() && openFoundDamage && setAsideDamagedFile()) open();
    if (database) createTables();
    // The counters cached in the settings are the player's whatever became of the store.
    loadCachedSettings();
    catchUpBrush();
    close();
}

bool DatabaseUtil::setAsideDamagedFile() {
    const std::string path = getPath();
    const std::string stamp = path + ".damaged-" + std::to_string(TimerUtil::getInstance()->getCurrentTime());
    std::string aside = stamp;
    std::error_code ignored;
    for (int copy = 2; std::filesystem::exists(aside, ignored); ++copy)
        aside = stamp + "-" + std::to_string(copy);
    // SQLite has already dealt with the side files (journal, log) when it looked at the file.
    return std::rename(path.c_str(), aside.c_str()) == 0;
}

void DatabaseUtil::createTables() {
    for (const char* sql : kCreateStatements) execute(sql, false);
    execute(kFirstEpisodeInsert, false);
}

void DatabaseUtil::loadCachedSettings() {
    loom::Settings* settings = loom::Settings::getInstance();
    UserInfo* user = UserInfo::getInstance();
    user->coin = StoredNumber::read("user_coin", 100, GameRanges::kCount);
    user->piece = StoredNumber::read("user_piece", 0, GameRanges::kCount);
    user->bestStage = StoredNumber::read("user_stage", 0, GameRanges::kStage);
    user->puzzleCount = StoredNumber::read("user_puzzle", 0, GameRanges::kCount);
    user->setBrushMax(StoredNumber::read("user_brush_max", UserInfo::kMinBrushMax, GameRanges::kCount));
    user->brush = StoredNumber::read("user_brush", UserInfo::kMinBrushMax, GameRanges::kCount);
    user->playerId = settings->getString("player_id", "");
    user->userIdx = settings->getString("user_idx", "");
}

void DatabaseUtil::catchUpBrush() {
    UserInfo* user = UserInfo::getInstance();
    user->updateBrushRefill();
    user->setUserBrush(user->brush);
    // With full wands brushTime is -1, so the stored start lies one second ahead.
    const int64_t now = TimerUtil::getInstance()->getCurrentTime();
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt64("user_brush_time", now - user->brushTime);
    settings->flush();
}

void DatabaseUtil::send(const rapidjson::Value& params) {
    using Answer = void (DatabaseUtil::*)(const rapidjson::Value&);
    static const struct {
        const char* cmd;
        Answer answer;
    } kAnswers[] = {
        {"postItemUnlock", &DatabaseUtil::answerItemUnlock},
        {"stage/postStageStart", &DatabaseUtil::answerStageStart},
        {"stage/postStageUpdate", &DatabaseUtil::answerStageUpdate},
        {"stage/postStageCompleted", &DatabaseUtil::answerStageCompleted},
        {"stage/postStageUseItem", &DatabaseUtil::answerStageUseItem},
        {"puzzle/postPuzzleUnlock", &DatabaseUtil::answerPuzzleUnlock},
        {"puzzle/postPuzzleStart", &DatabaseUtil::answerPuzzleStart},
        {"puzzle/postPuzzleCompleted", &DatabaseUtil::answerPuzzleCompleted},
        {"getUserEpisode", &DatabaseUtil::answerUserEpisode},
    };
    const std::string cmd = JsonUtil::getStr(params, "cmd", "");
    for (const auto& entry : kAnswers) {
        if (cmd == entry.cmd) {
            (this->*entry.answer)(params);
            return;
        }
    }
}

void DatabaseUtil::answerItemUnlock(const rapidjson::Value& params) {
    const int item = param(params, "item");
    if (!isItemSlot(item)) return;
    loom::Settings* settings = loom::Settings::getInstance();
    if (settings->getBool(itemUnlockKey(item), false)) {
        execute(kJournalInsert, {item, 0}, true);
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    user->items[item]->count = kUnlockedItemCount;
    user->items[item]->unlock = true;
    settings->setBool(itemUnlockKey(item), true);
    int journalCount = 0;
    if (item == kPiecesItem) {
        user->piece = clampToInt(int64_t(user->piece) + kPieceGift);
        storePieces(user);
        announce("update_userinfo");
        journalCount = kPieceGift;
    } else {
        settings->setInt(itemCountKey(item), kUnlockedItemCount);
    }
    settings->flush();
    execute(kJournalInsert, {item, journalCount}, true);
}

void DatabaseUtil::answerStageStart(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    execute("INSERT OR IGNORE INTO tbl_stage (stage, episode, play1count, sync) VALUES (?, ?, 1, 0)",
            {stage, param(params, "episode")}, true);
    countStageStart(stage, step);
}

void DatabaseUtil::answerStageUpdate(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int64_t nextStep = int64_t(param(params, "step")) + 1;
    execute("INSERT OR IGNORE INTO tbl_stage (stage, episode) VALUES (?, ?)",
            {stage, param(params, "episode")}, true);
    // After the last step the count goes to no column, so nothing is counted.
    countStageStart(stage, nextStep <= kStageSteps ? static_cast<int>(nextStep) : kStageSteps + 1);
}

// One more start of the step, in the table and in the record in memory alike, so that the next
// offline start counts on from this one. A stage memory does not know yet takes the table's row.
void DatabaseUtil::countStageStart(int stage, int step) {
    UserInfo* user = UserInfo::getInstance();
    std::shared_ptr<UserStage> record = user->getUserStage(stage);
    const int starts = record ? clampToInt(int64_t(stagePlayCount(*record, step)) + 1) : 1;
    const char* update = statementFor(kStagePlayCountUpdates, step);
    if (!update || !execute(update, {starts, stage}, true)) return;
    if (record) {
        stagePlayCount(*record, step) = starts;
        return;
    }
    record = std::make_shared<UserStage>();
    record->stage = stage;
    if (readStageRow(*record)) user->stages.push_back(record);
}

void DatabaseUtil::readStageCounts(const SqlStatement& row, int first, UserStage& record) {
    record.star = row.columnInt(first, GameRanges::kCount);
    record.play1count = row.columnInt(first + 1, GameRanges::kCount);
    record.play2count = row.columnInt(first + 2, GameRanges::kCount);
    record.play3count = row.columnInt(first + 3, GameRanges::kCount);
    record.play4count = row.columnInt(first + 4, GameRanges::kCount);
    record.playtime = row.columnInt(first + 5, GameRanges::kSeconds);
}

bool DatabaseUtil::readStageRow(UserStage& record) {
    if (!open()) return false;
    bool found = false;
    {
        const std::string sql = std::string("SELECT ") + kStageCountColumns + " FROM tbl_stage WHERE stage=?";
        SqlStatement row(database, sql.c_str(), {record.stage});
        if (row.nextRow()) {
            found = true;
            readStageCounts(row, 0, record);
        }
    }
    close();
    return found;
}

void DatabaseUtil::answerStageCompleted(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int playtime = param(params, "playtime");
    const int pieces = param(params, "piece");
    UserInfo* user = UserInfo::getInstance();
    int bestTime = playtime;
    if (std::shared_ptr<UserStage> record = user->getUserStage(stage)) {
        record->star = 3;
        if (record->playtime >= 1 && record->playtime <= playtime) bestTime = record->playtime;
        record->playtime = bestTime;
    }
    execute("INSERT OR IGNORE INTO tbl_stage (stage, episode) VALUES (?, ?)",
            {stage, param(params, "episode")}, true);
    execute("UPDATE tbl_stage SET star=3, playtime=?, sync=0 WHERE stage=?", {bestTime, stage}, true);
    if (stage % 10 != 0 || pieces <= 0) return;
    const int64_t found = int64_t(pieces) + kStagePieceBonus;
    execute(kJournalInsert, {kPiecesItem, found}, true);
    user->piece = clampToInt(user->piece + found);
    storePieces(user);
    loom::Settings::getInstance()->flush();
    // The panels show the pieces the stage gave.
    announce("update_userinfo");
}

void DatabaseUtil::answerStageUseItem(const rapidjson::Value& params) {
    const int item = param(params, "item");
    if (!isItemSlot(item)) return;
    // Item 10 here is the extra marbles bought in the stage, which the server sold: no stock of
    // the player's goes down, and the journal keeps 10 for jigsaw pieces alone.
    if (item == kPiecesItem) return;
    loom::Settings* settings = loom::Settings::getInstance();
    // A stock never goes below nothing, whatever the stored count says.
    const int left = std::max(0, StoredNumber::read(itemCountKey(item), 0, GameRanges::kCount) - 1);
    UserInfo::getInstance()->items[item]->count = left;
    announce("update_items");
    settings->setInt(itemCountKey(item), left);
    settings->flush();
    execute(kJournalInsert, {item, 1}, true);
}

void DatabaseUtil::answerPuzzleUnlock(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    const char* insert = statementFor(kPuzzleUnlockInserts, step);
    const char* update = statementFor(kPuzzleUnlockUpdates, step);
    if (!insert || !update) return;
    // A size unlocked already is not bought again.
    if (isPuzzleUnlocked(stage, step)) return;
    execute(insert, {stage, param(params, "episode")}, true);
    // The pieces are charged only once the unlock is on record.
    if (!execute(update, {stage}, true)) return;
    UserInfo* user = UserInfo::getInstance();
    user->updateLocalPuzzleStage();
    const int cost = RewardTable::jigsawUnlockCost(step);
    user->piece = clampToInt(int64_t(user->piece) - cost);
    announce("update_userinfo");
    storePieces(user);
    loom::Settings::getInstance()->flush();
    execute(kJournalInsert, {kPiecesItem, -cost}, true);
}

bool DatabaseUtil::isPuzzleUnlocked(int stage, int step) {
    std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage);
    if (record && puzzleUnlock(*record, step)) return true;
    const char* unlocked = statementFor(kPuzzleUnlocked, step);
    return unlocked && getValue(unlocked, {stage}) > 0;
}

void DatabaseUtil::answerPuzzleStart(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    const char* update = statementFor(kPuzzlePlayCountUpdates, step);
    if (!update) return;
    std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage);
    if (!record) {
        // A jigsaw without a record stays without one.
        execute(update, {1, stage}, true);
        return;
    }
    int& starts = puzzlePlayCount(*record, step);
    starts = clampToInt(int64_t(starts) + 1);
    execute(PuzzleRows::kWriteChanged, PuzzleRows::values(*record), true);
}

// The completion is kept in memory and in the table alike, and the row waits for the next sync,
// also for a size whose unlock only the server recorded.
void DatabaseUtil::answerPuzzleCompleted(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    const int playtime = param(params, "playtime");
    if (stage < 1 || step < 1 || step > kJigsawSizes) return;
    UserInfo* user = UserInfo::getInstance();
    std::shared_ptr<PuzzleStage> record = user->getPuzzleStage(stage);
    if (!record) {
        record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        user->puzzles.push_back(record);
    }
    int& time = puzzlePlayTime(*record, step);
    if (time <= 0 || time > playtime) time = playtime;
    execute(PuzzleRows::kWriteChanged, PuzzleRows::values(*record), true);
}

void DatabaseUtil::answerUserEpisode(const rapidjson::Value& params) {
    const int episode = param(params, "episode");
    if (getValue("SELECT COUNT(*) FROM tbl_episode WHERE episode=?", {episode}) == 0)
        execute("INSERT INTO tbl_episode (episode, star, puzzle) VALUES (?, 0, 0)", {episode}, true);
}

bool DatabaseUtil::hasSync() {
    return getValue("SELECT COUNT(*) FROM tbl_stage WHERE sync=0") > 0 ||
           getValue("SELECT COUNT(*) FROM tbl_puzzle WHERE sync=0") > 0 ||
           getValue("SELECT COUNT(*) FROM tbl_item_use") > 0;
}

void DatabaseUtil::syncComplete() {
    StoreTransaction store;
    for (const SqlValues& row : sentStages) store.run(kStageSent, row);
    for (const SqlValues& row : sentPuzzles) store.run(kPuzzleSent, row);
    if (sentJournalEnd > 0) store.run(kJournalSent, {sentJournalEnd});
    // Marked once: a second answer to the same sync marks nothing more.
    if (store.commit()) forgetSent();
}

void DatabaseUtil::forgetSent() {
    sentStages.clear();
    sentPuzzles.clear();
    sentJournalEnd = 0;
}

// Records whose text could not be read whole are not all in the sync: none of them is marked as
// sent, so they wait for the next one.
bool DatabaseUtil::readSyncRows(const char* sql, int columns, std::string& text,
                                std::vector<SqlValues>& sent) {
    text.clear();
    sent.clear();
    if (!open()) return false;
    bool whole = false;
    {
        SqlStatement statement(database, sql);
        while (statement.nextRow()) {
            if (!text.empty()) text += "&&";
            SqlValues row;
            for (int column = 0; column < columns; ++column) {
                if (column > 0) text += '|';
                text += std::to_string(statement.columnInt(column));
                row.push_back(statement.columnInt64(column));
            }
            sent.push_back(row);
        }
        whole = statement.finished();
    }
    close();
    if (!whole) sent.clear();
    return whole;
}

std::string DatabaseUtil::getStageList() {
    std::string text;
    readSyncRows(
        "SELECT stage, episode, play1count, play2count, play3count, play4count, star, playtime FROM "
        "tbl_stage "
        "WHERE sync=0 ORDER BY stage ASC",
        8, text, sentStages);
    return text;
}

std::string DatabaseUtil::getPuzzleList() {
    std::string text;
    readSyncRows(
        "SELECT stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, play1time, "
        "play2time, play3time FROM tbl_puzzle WHERE sync=0 ORDER BY stage ASC",
        11, text, sentPuzzles);
    return text;
}

std::string DatabaseUtil::getItemList() {
    loom::Settings* settings = loom::Settings::getInstance();
    std::vector<int64_t> used(kSyncedItems + 1, 0);
    bool whole = false;
    int64_t journalEnd = 0;
    if (open()) {
        {
            // The journal rows up to here are what this text counts; later ones wait for the next
            // sync.
            SqlStatement last(database, "SELECT IFNULL(MAX(rowid), 0) FROM tbl_item_use");
            whole = last.nextRow();
            if (whole) journalEnd = last.columnInt64(0);
        }
        for (int item = 1; item <= kSyncedItems && whole; ++item) {
            SqlStatement sum(database, "SELECT SUM(count) FROM tbl_item_use WHERE item=? AND rowid<=?",
                             {item, journalEnd});
            if (sum.nextRow()) used[item] = sum.columnInt64(0);
            whole = sum.run();
        }
        close();
    }
    // Sums that could not all be read are sent as none used, and the journal stays for the next
    // sync, so no use is counted twice or lost.
    sentJournalEnd = whole ? journalEnd : 0;
    std::string text;
    for (int item = 1; item <= kSyncedItems; ++item) {
        if (item > 1) text += "&&";
        text += settings->getBool(itemUnlockKey(item), false) ? "1|" : "0|";
        text += std::to_string(whole ? used[item] : 0);
    }
    return text;
}

void DatabaseUtil::reset() {
    if (open()) {
        // Each table goes on its own, so one that fails does not keep the others. A new player
        // starts on the first episode, as after a fresh install.
        for (const char* sql : {"DELETE FROM tbl_stage", "DELETE FROM tbl_puzzle", "DELETE FROM tbl_episode",
                                "DELETE FROM tbl_item_use", kFirstEpisodeInsert})
            execute(sql, false);
        close();
    }
    forgetSent();
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_brush", UserInfo::kMinBrushMax);
    settings->setInt("user_coin", 100);
    settings->setInt("user_piece", 0);
    settings->setInt("user_stage", 0);
    settings->setInt("user_puzzle", 0);
    settings->setInt("user_brush_max", UserInfo::kMinBrushMax);
    settings->setInt64("user_brush_time", 0);
    for (int kind = 0; kind < UserInfo::kItemSlots; ++kind) {
        settings->setBool(itemUnlockKey(kind), false);
        settings->setInt(itemCountKey(kind), 0);
    }
    settings->flush();
    UserInfo* user = UserInfo::getInstance();
    user->stages.clear();
    user->puzzles.clear();
    user->episodes.clear();
    user->currentEpisode = nullptr;
    user->itemReset();
    // The counters in memory are stored again when the app goes to the background: they must be
    // the new player's too.
    loadCachedSettings();
    user->setUserBrush(user->brush);
}
