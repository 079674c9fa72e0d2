/*
 * Gives the store tests a common starting point and a way to look at the database independently of
 * the game. StoreTest rebuilds the player and the store around a fixed clock before each test and
 * tears them down afterwards. Tests then change state through the game's own calls or through
 * send, and compare memory with the rows that rowsOf reads over its own SQLite connection. runSql
 * uses a second connection to plant rows, triggers or damage that the game would not produce
 * itself.
 */
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DatabaseUtil.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/services/WallClock.h"
#include "map/EpisodeMain.h"
#include "support/TestEnvironment.h"

namespace storetest {

using Row = std::vector<int64_t>;
using Rows = std::vector<Row>;

// Far past 2038, so every stored second needs 64 bits.
const int64_t kNow = 4102444800LL;

// A JSON document from text; tests write replies and requests as the server and the queue would.
inline rapidjson::Document json(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// Reads the store file behind the game's back, NULL columns as 0.
inline Rows rowsOf(const std::string& sql) {
    Rows rows;
    sqlite3* database = nullptr;
    const std::string path = DatabaseUtil::getInstance()->getPath();
    // Read-only mode does not create a file, so an absent store shows up as a failure instead of
    // an empty database. SQLite can hand out a handle even when opening fails, which is why it is
    // closed on this path too.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        ADD_FAILURE() << "store cannot be read";
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.push_back(sqlite3_column_int64(statement, column));
            rows.push_back(row);
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(database);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// Changes the store file behind the game's back (a trigger, a broken row).
inline void runSql(const std::string& sql) {
    sqlite3* database = nullptr;
    // ASSERT_EQ leaves only this function, and the calling test goes on. sqlite3_exec accepts
    // several statements separated by semicolons; its error text must be released with
    // sqlite3_free, which takes null as well.
    ASSERT_EQ(sqlite3_open(DatabaseUtil::getInstance()->getPath().c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(database);
}

inline const char* const kStageColumns =
    "SELECT stage, episode, play1count, play2count, play3count, play4count, star, playtime, sync FROM "
    "tbl_stage "
    "ORDER BY stage";
inline const char* const kPuzzleColumns =
    "SELECT stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, play1time, "
    "play2time, play3time, sync FROM tbl_puzzle ORDER BY stage";
inline const char* const kJournal = "SELECT item, count FROM tbl_item_use ORDER BY rowid";
inline const char* const kEpisodes = "SELECT episode, star, puzzle FROM tbl_episode ORDER BY episode";

// Fresh engine, player state and store for each test, on a fixed wall clock; the store is
// initialised as at launch.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Old instances go first so that getInstance below starts from new ones. The map flags are
        // static and would otherwise carry over from the previous test. The clock is fixed before
        // initTimer, which takes its launch time from it.
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        EpisodeMain::m_DailyGift = false;
        EpisodeMain::m_WelcomeBackGift = false;
        EpisodeMain::m_AdminGiftList.clear();
        loom::WallClock::setFixedTime({kNow, 0});
        TimerUtil::getInstance()->initTimer();
        user = UserInfo::getInstance();
        store = DatabaseUtil::getInstance();
        store->init();
    }
    void TearDown() override {
        DatabaseUtil::destroyInstance();
        UserInfo::destroyInstance();
        loom::WallClock::useSystemTime();
    }

    // Counts each named event raised from now on.
    void listen(const std::string& event, int& count) {
        // The counter is captured by reference, so the caller's variable must outlive every event
        // of this name that is raised.
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            event, [&count](loom::CustomEvent*) { ++count; });
    }

    std::shared_ptr<UserStage> addStage(int stage, int star, int playtime) {
        // Only the player state in memory gets this record; no row is written. The returned
        // pointer shares the record with user->stages, so a test can set further fields on it
        // afterwards.
        auto record = std::make_shared<UserStage>();
        record->stage = stage;
        record->star = star;
        record->playtime = playtime;
        user->stages.push_back(record);
        return record;
    }

    std::shared_ptr<PuzzleStage> addPuzzle(int stage) {
        auto record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        user->puzzles.push_back(record);
        return record;
    }

    void send(const std::string& params) { store->send(json(params)); }

    // As a member it is constructed before SetUp runs and destroyed after TearDown has finished.
    TestEnvironment env;
    UserInfo* user = nullptr;
    DatabaseUtil* store = nullptr;
};

}  // namespace storetest
