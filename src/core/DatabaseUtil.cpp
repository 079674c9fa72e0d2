#include "core/DatabaseUtil.h"

#include <algorithm>
#include <climits>

#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "foundation/JsonUtil.h"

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
    "INSERT OR IGNORE INTO tbl_episode (episode, star, puzzle) VALUES (1, 0, 0)",
};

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
const char* const kPuzzlePlayTimeUpdates[] = {
    "UPDATE tbl_puzzle SET play1time=?, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET play2time=?, sync=0 WHERE stage=?",
    "UPDATE tbl_puzzle SET play3time=?, sync=0 WHERE stage=?",
};

// The fixed statement for column 1..N, or null outside it.
template <std::size_t N>
const char* statementFor(const char* const (&statements)[N], int64_t column) {
    return column >= 1 && column <= static_cast<int64_t>(N) ? statements[column - 1] : nullptr;
}

const int kStageSteps = 4;
const int kJigsawSizes = 3;
const int kSyncedItems = 10;
const int kPiecesItem = UserInfo::kJigsawGiftItem;
const int kPieceGift = 100;
const int kUnlockedItemCount = 2;
const int kStagePieceBonus = 30;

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
int stagePlayCount(const UserStage& record, int step) {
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
int puzzlePlayCount(const PuzzleStage& record, int step) {
    switch (step) {
        case 2:
            return record.play2count;
        case 3:
            return record.play3count;
        default:
            return record.play1count;
    }
}

int puzzlePlayTime(const PuzzleStage& record, int step) {
    switch (step) {
        case 2:
            return record.play2time;
        case 3:
            return record.play3time;
        default:
            return record.play1time;
    }
}

int puzzleUnlockCost(int step) {
    switch (step) {
        case 2:
            return 64;
        case 3:
            return 100;
        default:
            return 25;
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
        sqlite3_close(connection);
        return nullptr;
    }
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
    if (!open()) return;
    createTables();
    loadCachedSettings();
    catchUpBrush();
    close();
}

void DatabaseUtil::createTables() {
    for (const char* sql : kCreateStatements) execute(sql, false);
}

void DatabaseUtil::loadCachedSettings() {
    loom::Settings* settings = loom::Settings::getInstance();
    UserInfo* user = UserInfo::getInstance();
    user->coin = settings->getInt("user_coin", 100);
    user->piece = settings->getInt("user_piece", 0);
    user->bestStage = settings->getInt("user_stage", 0);
    user->puzzleCount = settings->getInt("user_puzzle", 0);
    user->setBrushMax(settings->getInt("user_brush_max", UserInfo::kMinBrushMax));
    user->brush = settings->getInt("user_brush", UserInfo::kMinBrushMax);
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
    std::shared_ptr<UserStage> record = UserInfo::getInstance()->getUserStage(stage);
    const int64_t starts = record ? int64_t(stagePlayCount(*record, step)) + 1 : 1;
    if (const char* update = statementFor(kStagePlayCountUpdates, step))
        execute(update, {starts, stage}, true);
}

void DatabaseUtil::answerStageUpdate(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int64_t nextStep = int64_t(param(params, "step")) + 1;
    std::shared_ptr<UserStage> record = UserInfo::getInstance()->getUserStage(stage);
    const int countedStep = nextStep <= kStageSteps ? static_cast<int>(nextStep) : 1;
    const int64_t starts = record ? int64_t(stagePlayCount(*record, countedStep)) + 1 : 1;
    execute("INSERT OR IGNORE INTO tbl_stage (stage, episode) VALUES (?, ?)",
            {stage, param(params, "episode")}, true);
    if (const char* update = statementFor(kStagePlayCountUpdates, nextStep))
        execute(update, {starts, stage}, true);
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
}

void DatabaseUtil::answerStageUseItem(const rapidjson::Value& params) {
    const int item = param(params, "item");
    if (!isItemSlot(item)) return;
    loom::Settings* settings = loom::Settings::getInstance();
    // A stock never goes below nothing, whatever the stored count says.
    const int left = std::max(0, clampToInt(int64_t(settings->getInt(itemCountKey(item), 0)) - 1));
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
    execute(insert, {stage, param(params, "episode")}, true);
    // The pieces are charged only once the unlock is on record.
    if (!execute(update, {stage}, true)) return;
    UserInfo* user = UserInfo::getInstance();
    user->updateLocalPuzzleStage();
    const int cost = puzzleUnlockCost(step);
    user->piece = clampToInt(int64_t(user->piece) - cost);
    announce("update_userinfo");
    storePieces(user);
    loom::Settings::getInstance()->flush();
    execute(kJournalInsert, {kPiecesItem, -cost}, true);
}

void DatabaseUtil::answerPuzzleStart(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage);
    const int64_t starts = record ? int64_t(puzzlePlayCount(*record, step)) + 1 : 1;
    if (const char* update = statementFor(kPuzzlePlayCountUpdates, step))
        execute(update, {starts, stage}, true);
}

void DatabaseUtil::answerPuzzleCompleted(const rapidjson::Value& params) {
    const int stage = param(params, "stage");
    const int step = param(params, "step");
    const int playtime = param(params, "playtime");
    int bestTime = playtime;
    if (std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage)) {
        const int recorded = puzzlePlayTime(*record, step);
        if (recorded > 0 && recorded <= playtime) bestTime = recorded;
    }
    if (const char* update = statementFor(kPuzzlePlayTimeUpdates, step))
        execute(update, {bestTime, stage}, true);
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
    // Records whose text could not be read whole were not all sent: they wait for the next sync.
    if (!puzzleListBroken) execute("UPDATE tbl_puzzle SET sync=1", true);
    if (!stageListBroken) execute("UPDATE tbl_stage SET sync=1", true);
    if (!itemListBroken) execute("DELETE FROM tbl_item_use", true);
}

bool DatabaseUtil::readSyncRows(const char* sql, int columns, std::string& text) {
    text.clear();
    if (!open()) return false;
    bool whole = false;
    {
        SqlStatement statement(database, sql);
        while (statement.nextRow()) {
            if (!text.empty()) text += "&&";
            for (int column = 0; column < columns; ++column) {
                if (column > 0) text += '|';
                text += std::to_string(statement.columnInt(column));
            }
        }
        whole = statement.finished();
    }
    close();
    return whole;
}

std::string DatabaseUtil::getStageList() {
    std::string text;
    stageListBroken = !readSyncRows(
        "SELECT stage, episode, play1count, play2count, play3count, play4count, star, playtime FROM "
        "tbl_stage "
        "WHERE sync=0 ORDER BY stage ASC",
        8, text);
    return text;
}

std::string DatabaseUtil::getPuzzleList() {
    std::string text;
    puzzleListBroken = !readSyncRows(
        "SELECT stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, play1time, "
        "play2time, play3time FROM tbl_puzzle WHERE sync=0 ORDER BY stage ASC",
        11, text);
    return text;
}

std::string DatabaseUtil::getItemList() {
    loom::Settings* settings = loom::Settings::getInstance();
    std::vector<int64_t> used(kSyncedItems + 1, 0);
    bool whole = false;
    if (open()) {
        whole = true;
        for (int item = 1; item <= kSyncedItems && whole; ++item) {
            SqlStatement sum(database, "SELECT SUM(count) FROM tbl_item_use WHERE item=?", {item});
            if (sum.nextRow()) used[item] = sum.columnInt64(0);
            whole = sum.run();
        }
        close();
    }
    // Sums that could not all be read are sent as none used, and the journal stays for the next
    // sync, so no use is counted twice or lost.
    itemListBroken = !whole;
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
        // Each table goes on its own, so one that fails does not keep the others.
        for (const char* sql : {"DELETE FROM tbl_stage", "DELETE FROM tbl_puzzle", "DELETE FROM tbl_episode",
                                "DELETE FROM tbl_item_use"})
            execute(sql, false);
        close();
    }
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
    user->itemReset();
}
