/*
 * Checks what the server keeps on disk: the schema and seed rows of a new file, state across a
 * restart, the upgrade of an older file and the refusal of a path that does not open. The fixture
 * has already started a server when a test begins, so the tests that prepare a file or start a
 * server of their own stop that one first.
 */
#include <filesystem>

#include "ServerTestSupport.h"
#include "server/Database.h"
#include "server/Schema.h"

namespace {

class ServerStorageTest : public gktest::ServerTest {};

TEST_F(ServerStorageTest, ANewFileGetsTheWholeSchemaTheSeededFriendsAndTheOperatorGiftsInWriteAheadLogMode) {
    EXPECT_EQ(count("PRAGMA user_version"), gkserver::Schema::kVersion);
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 1"), 6);
    // One term for each of the six seeded friends, 139 records in all; nobody has played yet, so
    // no other rows may exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM stage_records"), 4 + 9 + 14 + 23 + 37 + 52);
    EXPECT_EQ(count("SELECT COUNT(*) FROM admin_gifts WHERE active = 1"), 2);
    int64_t wal = 0;
    server->withDatabase([&](gkserver::Database& db) {
        gkserver::SqlQuery mode(db, "PRAGMA journal_mode");
        wal = mode.next() && mode.text(0) == "wal";
    });
    EXPECT_EQ(wal, 1);
}

TEST_F(ServerStorageTest, StateSurvivesARestartOfTheServer) {
    const gktest::SignedIn player = signIn("phone-1");
    // The reply carries the playidx that the completion below passes back.
    const gktest::Answer start = ask(player, "stage/postStageStart", {{"stage", "1"}, {"step", "1"}});
    ASSERT_EQ(ask(player, "stage/postStageCompleted", {{"stage", "1"}, {"playtime", "33"}, {"playidx", start.text("playidx")}})
                  .status(),
              0);
    stopServer();
    startServer();
    EXPECT_EQ(count("PRAGMA user_version"), gkserver::Schema::kVersion);
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 1"), 6) << "seeded once";
    // Uses the session key handed out before the restart, without signing in again.
    EXPECT_EQ(ask(player, "getUserInfo", {}).status(), 0) << "a session outlives the restart";
    const gktest::SignedIn again = signIn("phone-1");
    EXPECT_EQ(again.idx, player.idx);
    const gktest::Answer state = ask(again, "getUserInfoAll", {});
    EXPECT_EQ(state.number("stage"), 1);
    EXPECT_EQ(state["stages"][0]["playtime"].GetInt(), 33);
}

TEST_F(ServerStorageTest, AFileOfAnEarlierVersionIsBroughtUpToDateWithItsDataKept) {
    // The running server uses this file, so it has to stop before the file is replaced.
    stopServer();
    std::filesystem::remove(settings.databasePath);
    {
        gkserver::Database db;
        std::string error;
        ASSERT_TRUE(db.open(settings.databasePath, &error)) << error;
        // The last argument ends the migration at version 1, so that the start below has steps
        // left to do.
        ASSERT_TRUE(gkserver::Schema::migrate(db, gktest::quietDay(), 1));
        // The identity is "device:" and the device id, so signIn("old") below finds this row.
        ASSERT_TRUE(db.run("INSERT INTO players (identity, user_id, best_stage, coin) VALUES ('device:old', 'G_1', 7, 321)"));
        EXPECT_EQ(gkserver::Schema::version(db), 1);
    }
    startServer();
    EXPECT_EQ(count("PRAGMA user_version"), gkserver::Schema::kVersion);
    EXPECT_EQ(count("SELECT coin FROM players WHERE identity = 'device:old'"), 321);
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 1"), 6);
    const gktest::SignedIn old = signIn("old");
    EXPECT_EQ(ask(old, "getUserInfo", {}).number("stage"), 7);
}

TEST_F(ServerStorageTest, ADatabaseThatCannotBeOpenedStopsTheStart) {
    stopServer();
    gkserver::GameServer other;
    gkserver::ServerSettings bad = settings;
    bad.databasePath = dir;  // a folder, not a file
    std::string error;
    EXPECT_FALSE(other.start(bad, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
