/*
 * Exercises the local SQLite store that answers game requests offline. A typical test sends a JSON
 * command, then compares the rows in the tables, the counters in UserInfo and the values in
 * Settings, since one command may touch all three. Rows changed offline carry sync 0 and item
 * changes go to a journal; getStageList, getPuzzleList and getItemList turn them into the texts of
 * a sync, and syncComplete then marks as sent what those texts carried. The store, UserInfo and
 * Settings are shared instances, so tests that loop over cases have to reset what the previous
 * case left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "core/DatabaseUtil.h"
#include "core/GameConfig.h"
#include "core/SqlStatement.h"
#include "core/UserInfo.h"
#include "engine/services/Settings.h"
#include "support/TestEnvironment.h"

using namespace storetest;

namespace {

// Ten pairs, one for each of the items 1 to 10, in that order. In the first nine the parts are the
// unlock flag and the uses not yet synced; in the tenth the second part is the net change in
// jigsaw pieces, which can be negative. After an 8x8 size is unlocked offline, the text ends in
// "0|-64".
const char* const kNothingUsed = "0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0";

// Adds nothing to StoreTest and only gives the tests below a suite name of their own. The store,
// the user and helpers such as send, rowsOf and listen come from the shared test support.
class DatabaseUtilTest : public StoreTest {};

// The item text is never empty here, because getItemList writes a pair for each item even when
// nothing was used. The stage and jigsaw texts have entries for unsent rows only, so they are
// empty.
TEST_F(DatabaseUtilTest, AFreshInstallHoldsTheFirstEpisodeAndNothingToSync) {
    EXPECT_TRUE(store->canUse());
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}}));
    EXPECT_TRUE(rowsOf(kStageColumns).empty());
    EXPECT_TRUE(rowsOf(kPuzzleColumns).empty());
    EXPECT_FALSE(store->hasSync());
    EXPECT_EQ(store->getStageList(), "");
    EXPECT_EQ(store->getPuzzleList(), "");
    EXPECT_EQ(store->getItemList(), kNothingUsed);
    EXPECT_EQ(store->database, nullptr) << "closed between operations";
}

// The second init meets tables that exist and already hold rows. It must neither insert episode 1
// again nor drop the stage recorded in between.
TEST_F(DatabaseUtilTest, LaunchingTwiceKeepsTheRecords) {
    send(R"({"cmd":"stage/postStageStart","stage":"4","episode":"1","step":"1"})");
    store->init();
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}}));
    EXPECT_EQ(rowsOf(kStageColumns).size(), 1u);
}

// `stored` is what the settings hold before launch; the numbers after it are what UserInfo must
// show once init has run. A key that is not listed is absent, so its default applies: 100 coins, 5
// for the wands and for their maximum, 0 for the rest.
struct CachedCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    int coin, piece, bestStage, puzzleCount, brushMax, brush;
};

TEST_F(DatabaseUtilTest, LaunchLoadsTheCachedCounters) {
    // The maximum is raised to at least five, and the wands are capped by it. A stored maximum of
    // 3 becomes 5 while the 3 wands stay 3, and 9 wands under the default maximum become 5.
    const CachedCase cases[] = {
        {"nothing stored", {}, 100, 0, 0, 0, 5, 5},
        {"all stored",
         {{"user_coin", 7},
          {"user_piece", 40},
          {"user_stage", 33},
          {"user_puzzle", 2},
          {"user_brush_max", 8},
          {"user_brush", 8}},
         7,
         40,
         33,
         2,
         8,
         8},
        {"maximum below five", {{"user_brush_max", 3}, {"user_brush", 3}}, 100, 0, 0, 0, 5, 3},
        {"maximum of six", {{"user_brush_max", 6}, {"user_brush", 6}}, 100, 0, 0, 0, 6, 6},
        {"more wands than the maximum", {{"user_brush", 9}}, 100, 0, 0, 0, 5, 5},
    };
    for (const CachedCase& c : cases) {
        SCOPED_TRACE(c.name);
        loom::Settings* settings = loom::Settings::getInstance();
        // The settings outlive a pass of the loop, so the values of the previous case are removed
        // before the new ones go in.
        for (const char* key : {"user_coin", "user_piece", "user_stage", "user_puzzle", "user_brush_max",
                                "user_brush", "user_brush_time"})
            settings->deleteKey(key);
        for (const auto& entry : c.stored) settings->setInt(entry.first, entry.second);
        // Wands refilled up to now, so the catch-up adds none.
        settings->setInt64("user_brush_time", kNow);
        settings->setString("player_id", "p-1");
        settings->setString("user_idx", "u-1");
        // UserInfo goes too, or counters of the previous case would still be in memory and could
        // hide one that init fails to load. `user` is then pointed at the new instance, as the old
        // pointer no longer holds.
        UserInfo::destroyInstance();
        user = UserInfo::getInstance();
        store->init();
        EXPECT_EQ(user->coin, c.coin);
        EXPECT_EQ(user->piece, c.piece);
        EXPECT_EQ(user->bestStage, c.bestStage);
        EXPECT_EQ(user->puzzleCount, c.puzzleCount);
        EXPECT_EQ(user->brushMax, c.brushMax);
        EXPECT_EQ(user->brush, c.brush);
        EXPECT_EQ(user->playerId, "p-1");
        EXPECT_EQ(user->userIdx, "u-1");
    }
}

// `secondsAgo` is how long before kNow the running refill began. `expectedBrushTime` is the number
// of seconds already spent on the next wand, or -1 when the wands are full.
struct RefillCase {
    const char* name;
    int brush;
    int64_t secondsAgo;
    int expectedBrush;
    int expectedBrushTime;
    int64_t expectedStoredStart;
};

// One wand takes 1800 seconds. With 3599 seconds gone, 2 wands become 3 and 1799 seconds are left
// over, so the stored start moves to kNow - 1799 and the next launch goes on from there. Starting
// from 2 wands, 11400 seconds would pay for six more, but the count stops at 5. The stored start
// is kNow minus the refill time, which gives kNow + 1 for a time of -1.
TEST_F(DatabaseUtilTest, LaunchCatchesUpTheWandRefillAndStoresItsStart) {
    const RefillCase cases[] = {
        {"almost two periods", 2, 3599, 3, 1799, kNow - 1799},
        {"refilled to full", 2, 11400, 5, -1, kNow + 1},
        {"already full", 5, 100, 5, -1, kNow + 1},
        {"no time passed", 1, 0, 1, 0, kNow},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.name);
        loom::Settings* settings = loom::Settings::getInstance();
        settings->setInt("user_brush", c.brush);
        settings->setInt64("user_brush_time", kNow - c.secondsAgo);
        store->init();
        EXPECT_EQ(user->brush, c.expectedBrush);
        EXPECT_EQ(user->brushTime, c.expectedBrushTime);
        EXPECT_EQ(settings->getInt64("user_brush_time", 0), c.expectedStoredStart);
        EXPECT_EQ(settings->getInt("user_brush", 0), c.expectedBrush);
    }
}

// The store file's place is taken by a folder: nothing opens it and nothing moves it, but the
// counters cached in the settings are still the player's.
TEST_F(DatabaseUtilTest, AStoreInAPlaceThatCannotBeOpenedAnswersNothingButTheCountersLoad) {
    // The fixture has a working store at this path, so both instances are dropped and the file is
    // removed before the folder takes its place; init then runs as it would on a launch.
    DatabaseUtil::destroyInstance();
    UserInfo::destroyInstance();
    store = DatabaseUtil::getInstance();
    std::filesystem::remove_all(store->getPath());
    std::filesystem::create_directory(store->getPath());
    loom::Settings::getInstance()->setInt("user_coin", 7);
    loom::Settings::getInstance()->setInt("user_piece", 52);
    user = UserInfo::getInstance();
    store->init();
    EXPECT_TRUE(std::filesystem::is_directory(store->getPath()));
    EXPECT_FALSE(store->canUse());
    EXPECT_EQ(store->open(), nullptr);
    EXPECT_EQ(user->coin, 7);
    EXPECT_EQ(user->piece, 52);
    // With no store to write to, the commands leave nothing to sync, execute reports false,
    // getValue falls back to 0 and updateLocalStage has to cope without a table to read. None of
    // them may leave a connection behind.
    send(R"({"cmd":"stage/postStageUseItem","item":"2"})");
    send(R"({"cmd":"stage/postStageStart","stage":"4","episode":"1","step":"1"})");
    EXPECT_FALSE(store->hasSync());
    EXPECT_FALSE(store->execute("DELETE FROM tbl_stage", true));
    EXPECT_EQ(store->getValue("SELECT 5"), 0);
    EXPECT_EQ(store->getStageList(), "");
    user->updateLocalStage();
    EXPECT_EQ(store->database, nullptr);
}

// A file that cannot be opened reads as an empty string, so a missing copy fails the comparison
// with the bytes expected of it.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed by the end of this statement and
// the store can open it straight after. An existing file is replaced, not appended to.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The files beside the store named "gknotsave.db3.damaged-...", each with its bytes, in name order.
std::vector<std::pair<std::string, std::string>> setAside(const std::string& storePath) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A backward search from position 0 can match at the very start only, which makes this a
        // prefix test. The store's own file lacks the suffix and is left out.
        if (name.rfind(std::string(DatabaseUtil::kFileName) + ".damaged-", 0) == 0)
            found.emplace_back(name, bytesOf(entry.path().string()));
    }
    // A folder is listed in no set order, hence the sort.
    std::sort(found.begin(), found.end());
    return found;
}

// A save that is no usable database is moved aside, byte for byte, and a fresh store takes its
// place, so the game goes on without a connection; the counters cached in the settings load.
TEST_F(DatabaseUtilTest, ADamagedSaveIsKeptAsideAndAFreshStoreTakesItsPlace) {
    // A store as a player who cleared thirty stages leaves it.
    for (int stage = 1; stage <= 30; ++stage)
        ASSERT_TRUE(store->execute(
            "INSERT INTO tbl_stage (stage, episode, star, playtime, sync) VALUES (?, 1, 3, 40, 1)", {stage},
            true));
    const std::string whole = bytesOf(store->getPath());
    // The first case below cuts the file at 5000 bytes, which damages it only if the file is
    // longer than that.
    ASSERT_GT(whole.size(), 5000u);
    // The header says the schema is of a format no SQLite reads.
    std::string unknownFormat = whole;
    // SQLite keeps the schema format as a four-byte big-endian number at offset 44 of the header,
    // so offset 47 is its lowest byte.
    unknownFormat[47] = 9;
    const struct {
        const char* name;
        std::string bytes;
        bool withSideFiles;
    } cases[] = {
        {"cut short at 5000 bytes", whole.substr(0, 5000), false},
        {"its header and nothing else", whole.substr(0, 100), false},
        {"a schema of a format no SQLite reads", unknownFormat, false},
        {"text", "these are not the pages of a database, not even close to it at all", false},
        {"text with a journal and a log beside it", "no database here either, nor a journal or a log", true},
    };
    const std::string path = store->getPath();
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    const std::string stamp = std::string(DatabaseUtil::kFileName) + ".damaged-" + std::to_string(kNow);
    int kept = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both instances are destroyed before the file is overwritten, so the store that meets the
        // damaged bytes starts with no connection and no state, as on a launch.
        DatabaseUtil::destroyInstance();
        UserInfo::destroyInstance();
        writeBytes(path, c.bytes);
        if (c.withSideFiles) {
            writeBytes(path + "-journal", "an old journal");
            writeBytes(path + "-wal", "an old log");
        }
        loom::Settings* settings = loom::Settings::getInstance();
        settings->setInt("user_coin", 7);
        settings->setInt("user_piece", 52);
        settings->setInt("user_stage", 30);
        settings->setInt64("user_brush_time", kNow);
        store = DatabaseUtil::getInstance();
        user = UserInfo::getInstance();
        store->init();

        // Every damaged save of the same second is kept under a name of its own.
        const std::string name = kept == 0 ? stamp : stamp + "-" + std::to_string(kept + 1);
        ++kept;
        EXPECT_EQ(bytesOf(folder + name), c.bytes) << "kept as it was";
        if (c.withSideFiles) {
            EXPECT_FALSE(std::filesystem::exists(path + "-journal"))
                << "the fresh store takes up nothing old";
            EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        }
        EXPECT_TRUE(store->canUse());
        EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}}));
        EXPECT_EQ(user->coin, 7);
        EXPECT_EQ(user->piece, 52);
        EXPECT_EQ(user->bestStage, 30);
        send(R"({"cmd":"stage/postStageStart","stage":"31","episode":"3","step":"1"})");
        EXPECT_TRUE(store->hasSync()) << "the fresh store keeps what is played offline";
    }
    // A sound store is never moved.
    const std::size_t keptFiles = setAside(path).size();
    // Five cases leave five copies. The old journal and log of the last case are not among them,
    // as a copy of either under this prefix would raise the count.
    EXPECT_EQ(keptFiles, static_cast<std::size_t>(kept));
    DatabaseUtil::destroyInstance();
    DatabaseUtil::getInstance()->init();
    EXPECT_EQ(setAside(path).size(), keptFiles);
}

// The failing calls pass true, so execute looks after the connection itself and has to close it
// after an error as well, which the last check confirms. A query that fails makes getValue answer
// 0, which a caller cannot tell from a real zero.
TEST_F(DatabaseUtilTest, AStatementThatFailsIsReportedAndTheStoreGoesOn) {
    EXPECT_FALSE(store->execute("UPDATE tbl_nowhere SET x=1", true));
    EXPECT_FALSE(store->execute("this is not a statement", true));
    EXPECT_EQ(store->getValue("SELECT COUNT(*) FROM tbl_nowhere"), 0);
    EXPECT_FALSE(store->execute("INSERT INTO tbl_episode (episode, star, puzzle) VALUES (1, 0, 0)", true))
        << "the first episode is there already";
    EXPECT_TRUE(
        store->execute("INSERT INTO tbl_episode (episode, star, puzzle) VALUES (?, 0, 0)", {2}, true));
    // Episode 1 from the install and episode 2 just added: the refused insert changed nothing.
    EXPECT_EQ(store->getValue("SELECT COUNT(*) FROM tbl_episode WHERE episode>=?", {1}), 2);
    EXPECT_EQ(store->database, nullptr);
}

// A text with a second statement behind the first is refused, and the row still there at the end
// shows that the DELETE did not run. A closing semicolon starts no second statement, so it is
// allowed. Too few values are an error just as too many are, where SQLite by itself would take a
// place without a value as NULL.
TEST_F(DatabaseUtilTest, AStatementTextHoldsOneStatementAndAsManyValuesAsPlaces) {
    sqlite3* database = store->open();
    ASSERT_NE(database, nullptr);
    EXPECT_FALSE(SqlStatement(database, "SELECT 1; DELETE FROM tbl_episode").run());
    EXPECT_FALSE(SqlStatement(database, "SELECT ?", {}).run());
    EXPECT_FALSE(SqlStatement(database, "SELECT 1", {4}).run());
    EXPECT_TRUE(SqlStatement(database, "SELECT 1;").run());
    store->close();
    EXPECT_EQ(rowsOf(kEpisodes).size(), 1u);
}

// The values are reduced to their leading number before they reach the store: "4); DROP TABLE
// tbl_stage; --" counts as 4 and "2 OR 1=1" as 2. So the rows are those of stage 4 and episode 2,
// and the stage table is still there to be read.
TEST_F(DatabaseUtilTest, RequestValuesNeverBecomeStatementText) {
    send(R"({"cmd":"stage/postStageStart","stage":"4); DROP TABLE tbl_stage; --","episode":"1","step":"1"})");
    send(R"({"cmd":"getUserEpisode","episode":"2 OR 1=1"})");
    EXPECT_EQ(rowsOf(kStageColumns), (Rows{{4, 1, 1, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}, {2, 0, 0}}));
}

// Calls of open and close nest: each open needs a close of its own, and the connection ends with
// the last one. Here two opens give the same handle, the first close keeps it and the next one
// ends it. A further close with nothing open does nothing.
TEST_F(DatabaseUtilTest, OpeningInsideAnOperationSharesTheConnection) {
    sqlite3* outer = store->open();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(store->open(), outer);
    store->close();
    EXPECT_EQ(store->database, outer) << "the outer operation still holds it";
    // With false, execute runs on the connection already held and leaves no extra hold behind: the
    // single close after it is enough to end the connection.
    EXPECT_TRUE(store->execute("SELECT 1", false));
    store->close();
    EXPECT_EQ(store->database, nullptr);
    store->close();
    EXPECT_EQ(store->database, nullptr);
}

// Serves the tests of stage starts and of step updates. `record` is used only when `withRecord` is
// set, and it goes into memory but not into the table, so an expected count such as 5 can only
// have come from the record.
struct StageAnswerCase {
    const char* name;
    bool withRecord;
    UserStage record;
    std::vector<std::string> requests;
    Rows expectedRows;  // stage, episode, play1..4count, star, playtime, sync
};

TEST_F(DatabaseUtilTest, StageStartsAndStepsCountFromTheRecordInMemory) {
    // The four counts all differ, so a result shows which of them was read: 5 is step 2 plus one,
    // 8 is step 4 plus one.
    UserStage played;
    played.stage = 6;
    played.play1count = 2;
    played.play2count = 4;
    played.play3count = 1;
    played.play4count = 7;
    // The new row gets play1count 1 whatever the step, and a later step gets the record's count
    // plus one. Step 2 of the played stage gives 1 and 4 + 1 = 5; the other counts stay 0, because
    // the table was emptied and the record's other counts are not copied into it. Step 9 has no
    // column, so only the new row remains. Numbers may arrive as text or as JSON numbers.
    const StageAnswerCase cases[] = {
        {"first start of a stage never played",
         false,
         {},
         {R"("stage":"5","episode":"1","step":"1")"},
         {{5, 1, 1, 0, 0, 0, 0, 0, 0}}},
        {"a later step of a stage never played",
         false,
         {},
         {R"("stage":"5","episode":"1","step":"3")"},
         {{5, 1, 1, 0, 1, 0, 0, 0, 0}}},
        {"step 2 of a played stage",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"2")"},
         {{6, 1, 1, 5, 0, 0, 0, 0, 0}}},
        {"step 4 of a played stage",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"4")"},
         {{6, 1, 1, 0, 0, 8, 0, 0, 0}}},
        {"a step the table has no column for",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"9")"},
         {{6, 1, 1, 0, 0, 0, 0, 0, 0}}},
        {"numbers sent as numbers",
         false,
         {},
         {R"("stage":5,"episode":2,"step":1)"},
         {{5, 2, 1, 0, 0, 0, 0, 0, 0}}},
    };
    for (const StageAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table and the records in memory are kept separately, so both have to be emptied for
        // a case to start from nothing.
        store->execute("DELETE FROM tbl_stage", true);
        user->stages.clear();
        if (c.withRecord) user->stages.push_back(std::make_shared<UserStage>(c.record));
        for (const std::string& fields : c.requests) send(R"({"cmd":"stage/postStageStart",)" + fields + "}");
        EXPECT_EQ(rowsOf(kStageColumns), c.expectedRows);
        EXPECT_TRUE(store->hasSync());
    }
}

// An update names the step just finished and counts the one after it: step 1 sets play2count to 4
// + 1 = 5, and step 3 sets play4count to 7 + 1 = 8. Unlike a start, it creates the row with
// play1count 0. After step 4 no column is left to raise, though the row is still written.
TEST_F(DatabaseUtilTest, StepUpdatesCountTheNextStep) {
    UserStage played;
    played.stage = 6;
    played.play1count = 2;
    played.play2count = 4;
    played.play3count = 1;
    played.play4count = 7;
    const StageAnswerCase cases[] = {
        {"after step 1 of a stage never played",
         false,
         {},
         {R"("stage":"5","episode":"1","step":"1")"},
         {{5, 1, 0, 1, 0, 0, 0, 0, 0}}},
        {"after step 1 of a played stage",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"1")"},
         {{6, 1, 0, 5, 0, 0, 0, 0, 0}}},
        {"after step 3 of a played stage",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"3")"},
         {{6, 1, 0, 0, 0, 8, 0, 0, 0}}},
        {"after the last step there is no next one",
         true,
         played,
         {R"("stage":"6","episode":"1","step":"4")"},
         {{6, 1, 0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const StageAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_stage", true);
        user->stages.clear();
        if (c.withRecord) user->stages.push_back(std::make_shared<UserStage>(c.record));
        for (const std::string& fields : c.requests)
            send(R"({"cmd":"stage/postStageUpdate",)" + fields + "}");
        EXPECT_EQ(rowsOf(kStageColumns), c.expectedRows);
    }
}

// `piece` is what the request reports, `expectedPieces` what the player is paid for it. Journal
// rows hold an item and a count, and pieces are booked there under item 10.
struct CompletionCase {
    const char* name;
    int recordTime;  // -1: no record in memory
    int stage;
    int playtime;
    int piece;
    int expectedTime;
    Rows expectedJournal;
    int expectedPieces;
    int expectedUserEvents;  // "update_userinfo" raised
};

// The best time comes from the record in memory, since the table is empty here: 55 against a
// recorded 40 keeps 40, and 30 takes its place. A recorded 0 means that there is no time yet; read
// as a real time, it could not be beaten. Five pieces reported at stage 20 pay 35, the same five
// at stage 21 pay nothing, and stage 20 without pieces books no journal row.
TEST_F(DatabaseUtilTest, ACompletionKeepsTheBestTimeAndPaysThePiecesOfATenthStage) {
    const CompletionCase cases[] = {
        {"a first clear", -1, 7, 88, 0, 88, {}, 0, 0},
        {"replayed slower keeps the better time", 40, 7, 55, 0, 40, {}, 0, 0},
        {"replayed faster takes the new time", 40, 7, 30, 0, 30, {}, 0, 0},
        {"a record without a time takes the new one", 0, 7, 61, 0, 61, {}, 0, 0},
        {"stage 20 with five pieces", -1, 20, 70, 5, 70, {{10, 35}}, 35, 1},
        {"stage 20 with no piece", -1, 20, 70, 0, 70, {}, 0, 0},
        {"stage 21 with pieces", -1, 21, 70, 5, 70, {}, 0, 0},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_stage", true);
        store->execute("DELETE FROM tbl_item_use", true);
        user->stages.clear();
        // The pieces are zeroed in memory and in the settings, because both are compared with the
        // payment afterwards.
        user->piece = 0;
        loom::Settings::getInstance()->setInt("user_piece", 0);
        std::shared_ptr<UserStage> record = c.recordTime >= 0 ? addStage(c.stage, 0, c.recordTime) : nullptr;
        int userEvents = 0;
        // `userEvents` lives for one pass of the loop, so the listener of the previous case has to
        // go before a new one is added; it would otherwise still count into a variable that is
        // gone.
        loom::Director::getInstance()->getEventDispatcher()->removeCustomListeners("update_userinfo");
        listen("update_userinfo", userEvents);
        const std::string number = std::to_string(c.stage);
        send(R"({"cmd":"stage/postStageCompleted","stage":")" + number + R"(","episode":"1","playtime":")" +
             std::to_string(c.playtime) + R"(","piece":")" + std::to_string(c.piece) + R"("})");
        EXPECT_EQ(rowsOf(kStageColumns), (Rows{{c.stage, 1, 0, 0, 0, 0, 3, c.expectedTime, 0}}));
        EXPECT_EQ(rowsOf(kJournal), c.expectedJournal);
        EXPECT_EQ(user->piece, c.expectedPieces);
        EXPECT_EQ(loom::Settings::getInstance()->getInt("user_piece", -1), c.expectedPieces);
        EXPECT_EQ(userEvents, c.expectedUserEvents) << "the panels hear of the pieces";
        if (record) {
            EXPECT_EQ(record->star, 3);
            EXPECT_EQ(record->playtime, c.expectedTime);
        }
    }
}

// Only the setting is given the stock of 3; the count in memory is not refreshed. Two uses bring
// both to 1, so the new count is worked out from the stored value. Each use adds a journal row of
// its own instead of raising the earlier one, and the sync text adds them up.
TEST_F(DatabaseUtilTest, UsingAnItemOfflineLowersItsStoredCountAndJournalsIt) {
    int itemEvents = 0;
    listen("update_items", itemEvents);
    loom::Settings::getInstance()->setInt("item_2", 3);
    send(R"({"cmd":"stage/postStageUseItem","item":"2","playidx":"77"})");
    send(R"({"cmd":"stage/postStageUseItem","item":"2","playidx":"77"})");
    EXPECT_EQ(user->items[2]->count, 1);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("item_2", -1), 1);
    EXPECT_EQ(itemEvents, 2);
    EXPECT_EQ(rowsOf(kJournal), (Rows{{2, 1}, {2, 1}}));
    EXPECT_TRUE(store->hasSync());
}

// In the journal, item 10 stands for jigsaw pieces. A use of this item booked there would be sent
// as a change in pieces, so the command has to leave the stock, the journal and the sync state as
// they are.
TEST_F(DatabaseUtilTest, ExtraMarblesBoughtInAStageAreNeitherAStockNorAPieceChange) {
    int itemEvents = 0;
    listen("update_items", itemEvents);
    loom::Settings::getInstance()->setInt("item_10", 2);
    loom::Settings::getInstance()->setBool("item_10_unlock", true);
    user->initItemList();
    send(R"({"cmd":"stage/postStageUseItem","playidx":"77","item":"10"})");
    EXPECT_EQ(user->items[10]->count, 2);
    EXPECT_EQ(loom::Settings::getInstance()->getInt("item_10", -1), 2);
    EXPECT_EQ(itemEvents, 0);
    EXPECT_TRUE(rowsOf(kJournal).empty());
    EXPECT_FALSE(store->hasSync());
    EXPECT_EQ(store->getItemList(), "0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&1|0")
        << "the next sync reports no piece change";
}

// `expectedCount` is the stock in memory after the command. A journal row with count 0 records an
// unlock, where a use has count 1, so it adds nothing to the sum of uses.
struct UnlockCase {
    const char* name;
    int item;
    bool unlockedBefore;
    int expectedCount;
    int expectedPieces;
    Rows expectedJournal;
    int expectedUserEvents;
};

// A stage item starts with a stock of 2, and item 10 pays 100 pieces as well. Unlocking again
// still writes a journal row but gives no second stock, so the count stays at the 0 set
// beforehand. Slots 11 and -1 do not exist and must cause neither a row nor an event.
TEST_F(DatabaseUtilTest, UnlockingAnItemOfflineGivesTwoOrTheHundredPieces) {
    const UnlockCase cases[] = {
        {"a stage item", 3, false, 2, 0, {{3, 0}}, 0},
        {"the jigsaw-piece gift", 10, false, 2, 100, {{10, 100}}, 1},
        {"an item already unlocked", 3, true, 0, 0, {{3, 0}}, 0},
        {"no such slot", 11, false, 0, 0, {}, 0},
        {"a negative slot", -1, false, 0, 0, {}, 0},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_item_use", true);
        loom::Settings* settings = loom::Settings::getInstance();
        for (int kind = 0; kind < UserInfo::kItemSlots; ++kind) {
            settings->setBool("item_" + std::to_string(kind) + "_unlock", false);
            settings->setInt("item_" + std::to_string(kind), 0);
        }
        if (c.unlockedBefore) settings->setBool("item_" + std::to_string(c.item) + "_unlock", true);
        // Takes the flags and counts just written to the settings over into memory, where the
        // unlock of the previous case would otherwise still stand.
        user->initItemList();
        user->piece = 0;
        int userEvents = 0;
        loom::Director::getInstance()->getEventDispatcher()->removeCustomListeners("update_userinfo");
        listen("update_userinfo", userEvents);
        send(R"({"cmd":"postItemUnlock","item":")" + std::to_string(c.item) + R"("})");
        EXPECT_EQ(rowsOf(kJournal), c.expectedJournal);
        EXPECT_EQ(user->piece, c.expectedPieces);
        EXPECT_EQ(userEvents, c.expectedUserEvents);
        // The checks below use the slot as an index into the items, which the two impossible slots
        // must not reach.
        if (c.item < 0 || c.item >= UserInfo::kItemSlots) continue;
        EXPECT_TRUE(settings->getBool("item_" + std::to_string(c.item) + "_unlock", false));
        EXPECT_EQ(user->items[c.item]->count, c.expectedCount);
        if (c.item != 10 && !c.unlockedBefore) {
            EXPECT_EQ(settings->getInt("item_" + std::to_string(c.item), 0), 2);
        }
    }
}

struct PuzzleUnlockCase {
    const char* name;
    int step;
    int expectedCost;
    Row expectedUnlocks;  // unlock1..3 of the row; empty: no row
};

// The price is the number of pieces in the jigsaw: 5 x 5 = 25, 8 x 8 = 64, 10 x 10 = 100. Out of
// 150 pieces the 8x8 size leaves 86, and the journal gets -64 under item 10, so the next sync
// reports the same change. Steps 0 and 4 match no size and must cost nothing and write nothing.
TEST_F(DatabaseUtilTest, UnlockingAJigsawSizeOfflineChargesItsPieces) {
    const PuzzleUnlockCase cases[] = {
        {"5x5", 1, 25, {1, 0, 0}},    {"8x8", 2, 64, {0, 1, 0}},
        {"10x10", 3, 100, {0, 0, 1}}, {"a size that does not exist", 4, 0, {}},
        {"size zero", 0, 0, {}},
    };
    for (const PuzzleUnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_puzzle", true);
        store->execute("DELETE FROM tbl_item_use", true);
        user->puzzles.clear();
        user->piece = 150;
        send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"30","episode":"2","step":")" +
             std::to_string(c.step) + R"("})");
        EXPECT_EQ(user->piece, 150 - c.expectedCost);
        if (c.expectedUnlocks.empty()) {
            EXPECT_TRUE(rowsOf(kPuzzleColumns).empty());
            EXPECT_TRUE(rowsOf(kJournal).empty());
            continue;
        }
        EXPECT_EQ(rowsOf("SELECT stage, episode, unlock1, unlock2, unlock3, sync FROM tbl_puzzle"),
                  (Rows{{30, 2, c.expectedUnlocks[0], c.expectedUnlocks[1], c.expectedUnlocks[2], 0}}));
        EXPECT_EQ(rowsOf(kJournal), (Rows{{10, -c.expectedCost}}));
        EXPECT_EQ(loom::Settings::getInstance()->getInt("user_piece", -1), 150 - c.expectedCost);
        ASSERT_NE(user->getPuzzleStage(30), nullptr) << "the jigsaw records are read back";
        // Comparing with the step tests both directions: the flag is set for step 2 and still
        // clear for steps 1 and 3.
        EXPECT_EQ(user->getPuzzleStage(30)->unlock2, c.step == 2);
    }
}

// The second request finds the size unlocked and must charge nothing: 200 - 64 = 136, where a
// second charge would leave 72. An unlock merged from the server counts just as much, so in that
// case even the first request is free, writes no journal row and raises no event.
TEST_F(DatabaseUtilTest, ASizeUnlockedAlreadyIsNotChargedAgain) {
    struct Case {
        const char* name;
        bool unlockedOnline;  // the server's unlock, merged into memory and the store
    };
    const Case cases[] = {{"unlocked offline twice", false}, {"unlocked online before", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_puzzle", true);
        store->execute("DELETE FROM tbl_item_use", true);
        user->puzzles.clear();
        user->piece = 200;
        if (c.unlockedOnline) user->setPuzzleStage(json(R"({"stage":30,"unlock2":1})"));
        int userEvents = 0;
        loom::Director::getInstance()->getEventDispatcher()->removeCustomListeners("update_userinfo");
        listen("update_userinfo", userEvents);
        for (int i = 0; i < 2; ++i)
            send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"30","episode":"3","step":"2"})");
        const int charged = c.unlockedOnline ? 0 : 64;
        EXPECT_EQ(user->piece, 200 - charged);
        EXPECT_EQ(userEvents, c.unlockedOnline ? 0 : 1);
        EXPECT_EQ(rowsOf(kJournal), c.unlockedOnline ? Rows{} : (Rows{{10, -64}}));
        EXPECT_EQ(rowsOf("SELECT unlock2 FROM tbl_puzzle WHERE stage=30"), (Rows{{1}}));
        ASSERT_NE(user->getPuzzleStage(30), nullptr);
        EXPECT_TRUE(user->getPuzzleStage(30)->unlock2);
    }
}

// New counts are worked out from the record in memory, so that record has to move along with the
// table. From 2, two starts must give 4; if only the table were raised, the second start would
// write 2 + 1 = 3 again. For a stage never played, the first request has to create the record and
// the second must find it instead of adding another.
TEST_F(DatabaseUtilTest, AStartOfflineCountsInTheRecordInMemoryAsInTheTable) {
    struct Case {
        const char* name;
        bool played;  // a record with two starts of every step, in memory and in the table
        const char* cmd;
        int step;
        Row expectedCounts;  // play1count..play4count, in the table and in memory
    };
    const Case cases[] = {
        {"two starts of a played step", true, "stage/postStageStart", 2, {2, 4, 2, 2}},
        {"two starts of a stage never played", false, "stage/postStageStart", 2, {1, 2, 0, 0}},
        {"two steps after the first of a played stage", true, "stage/postStageUpdate", 1, {2, 4, 2, 2}},
        {"two steps after the first of a stage never played",
         false,
         "stage/postStageUpdate",
         1,
         {0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->execute("DELETE FROM tbl_stage", true);
        user->stages.clear();
        if (c.played) {
            runSql(
                "INSERT INTO tbl_stage (stage, episode, play1count, play2count, play3count, play4count, "
                "star, playtime, sync) VALUES (6, 1, 2, 2, 2, 2, 3, 50, 1)");
            // Reads the row just inserted into memory, so that the table and the record begin with
            // the same counts.
            user->updateLocalStage();
        }
        for (int i = 0; i < 2; ++i)
            send(std::string(R"({"cmd":")") + c.cmd + R"(","stage":"6","episode":"1","step":")" +
                 std::to_string(c.step) + R"("})");
        const Row& n = c.expectedCounts;
        EXPECT_EQ(
            rowsOf("SELECT play1count, play2count, play3count, play4count FROM tbl_stage WHERE stage=6"),
            (Rows{n}));
        std::shared_ptr<UserStage> record = user->getUserStage(6);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ((Row{record->play1count, record->play2count, record->play3count, record->play4count}), n);
        // Counting a start must leave the stars already earned alone, and a record created by a
        // start has none.
        EXPECT_EQ(record->star, c.played ? 3 : 0);
        EXPECT_EQ(user->stages.size(), 1u);
    }
}

// A start is counted only where a record exists, while a completion creates the missing row. The
// columns compared are stage, episode, three unlock flags, three counts, three best times and
// sync, in that order.
TEST_F(DatabaseUtilTest, JigsawStartsCountOnTheRecordAndCompletionsAreAlwaysKept) {
    send(R"({"cmd":"puzzle/postPuzzleStart","stage":"10","step":"1"})");
    EXPECT_TRUE(rowsOf(kPuzzleColumns).empty()) << "a jigsaw without a record stays without one";

    // A completion is kept even for a jigsaw the store had no row of, and waits for the sync.
    send(R"({"cmd":"puzzle/postPuzzleCompleted","stage":"20","step":"1","playtime":"90"})");
    // The request names no episode, so the store has to derive it from the stage; the test gets
    // the expected number from GameConfig.
    const int episode20 = GameConfig::getInstance()->getPuzzleEpisode(20);
    EXPECT_EQ(rowsOf(kPuzzleColumns), (Rows{{20, episode20, 0, 0, 0, 0, 0, 0, 90, 0, 0, 0}}));
    ASSERT_NE(user->getPuzzleStage(20), nullptr);
    EXPECT_EQ(user->getPuzzleStage(20)->play1time, 90);

    store->execute("DELETE FROM tbl_puzzle", true);
    store->execute(
        "INSERT INTO tbl_puzzle (stage, episode, unlock2, play2count, play2time, sync) "
        "VALUES (10, 1, 1, 3, 50, 1)",
        true);
    user->updateLocalPuzzleStage();
    std::shared_ptr<PuzzleStage> record = user->getPuzzleStage(10);
    ASSERT_NE(record, nullptr);
    send(R"({"cmd":"puzzle/postPuzzleStart","stage":"10","step":"2"})");
    send(R"({"cmd":"puzzle/postPuzzleCompleted","stage":"10","step":"2","playtime":"60"})");
    // The count goes from 3 to 4, the time stays at 50 against the slower 60, and sync falls from
    // 1 to 0, so the row will be sent again.
    EXPECT_EQ(rowsOf(kPuzzleColumns), (Rows{{10, 1, 0, 1, 0, 0, 4, 0, 0, 50, 0, 0}}))
        << "slower keeps the best";
    send(R"({"cmd":"puzzle/postPuzzleCompleted","stage":"10","step":"2","playtime":"40"})");
    send(R"({"cmd":"puzzle/postPuzzleStart","stage":"10","step":"7"})");
    send(R"({"cmd":"puzzle/postPuzzleCompleted","stage":"10","step":"7","playtime":"10"})");
    // The faster 40 replaced the 50. Step 7 matches no size, so its start and its time of 10 are
    // dropped rather than booked under another size.
    EXPECT_EQ(rowsOf(kPuzzleColumns), (Rows{{10, 1, 0, 1, 0, 0, 4, 0, 0, 40, 0, 0}}));
    // `record` was fetched before the commands ran, so these checks also show that the record is
    // changed in place and that whoever holds it sees the new values.
    EXPECT_EQ(record->play2count, 4);
    EXPECT_EQ(record->play2time, 40);
    EXPECT_TRUE(record->unlock2);
}

// Episode 1 is there since the install and episode 3 is asked for twice; a row that exists is not
// added again.
TEST_F(DatabaseUtilTest, AnEpisodeLoadedOfflineIsRecordedOnce) {
    send(R"({"cmd":"getUserEpisode","episode":"3"})");
    send(R"({"cmd":"getUserEpisode","episode":"3"})");
    send(R"({"cmd":"getUserEpisode","episode":"1"})");
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}, {3, 0, 0}}));
    EXPECT_FALSE(store->hasSync()) << "episodes are not synchronised";
}

// In turn: a command with no handler here, a known one in different letter case, an object without
// cmd, an array instead of an object, and a cmd that is not text. Each has to pass without a
// change.
TEST_F(DatabaseUtilTest, CommandsTheStoreDoesNotKnowChangeNothing) {
    for (const char* params :
         {R"({"cmd":"gift/postSendGift","stage":"4"})", R"({"cmd":"Stage/PostStageStart"})",
          R"({"stage":"4","step":"1"})", R"([1,2])", R"({"cmd":5})"})
        send(params);
    EXPECT_TRUE(rowsOf(kStageColumns).empty());
    EXPECT_EQ(rowsOf(kEpisodes).size(), 1u);
    EXPECT_FALSE(store->hasSync());
}

// Rows are joined by "&&" in stage order and their fields by "|"; the sync column itself is not
// sent. Stage 2 is stored with sync 1 and is therefore missing from the text. The last item pair
// is the net of two piece changes: 25 spent on the 5x5 size and 35 paid at stage 20 make 10.
TEST_F(DatabaseUtilTest, TheSyncTextsListWhatChangedOffline) {
    store->execute("INSERT INTO tbl_stage (stage, episode, star, sync) VALUES (2, 1, 3, 1)", true);
    send(R"({"cmd":"stage/postStageStart","stage":"9","episode":"1","step":"1"})");
    send(R"({"cmd":"stage/postStageCompleted","stage":"4","episode":"1","playtime":"31","piece":"0"})");
    send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"10","episode":"1","step":"1"})");
    loom::Settings::getInstance()->setInt("item_2", 2);
    send(R"({"cmd":"stage/postStageUseItem","item":"2"})");
    send(R"({"cmd":"stage/postStageUseItem","item":"2"})");
    send(R"({"cmd":"postItemUnlock","item":"1"})");
    send(R"({"cmd":"stage/postStageCompleted","stage":"20","episode":"1","playtime":"31","piece":"5"})");

    EXPECT_TRUE(store->hasSync());
    EXPECT_EQ(store->getStageList(), "4|1|0|0|0|0|3|31&&9|1|1|0|0|0|0|0&&20|1|0|0|0|0|3|31");
    EXPECT_EQ(store->getPuzzleList(), "10|1|1|0|0|0|0|0|0|0|0");
    EXPECT_EQ(store->getItemList(), "1|0&&0|2&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|10");

    // This depends on the three texts having been built just before. The uses and the piece change
    // go back to 0, yet item 1 still shows its unlock flag, so that flag is not part of what a
    // sync settles.
    store->syncComplete();
    EXPECT_FALSE(store->hasSync());
    EXPECT_EQ(store->getStageList(), "");
    EXPECT_EQ(store->getPuzzleList(), "");
    EXPECT_EQ(store->getItemList(), "1|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0");
    // Stage 2, which was sent from the start, and the stages 4, 9 and 20 sent now.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbl_stage WHERE sync=1"), (Rows{{4}}));
}

// Building a text settles what the next syncComplete may mark as sent, and play can go on while
// the answer is awaited. A row changed after its text was built has to stay unsent, or the later
// change would be left out of the next sync.
TEST_F(DatabaseUtilTest, ASyncMarksAsSentOnlyWhatItsTextsCarried) {
    send(R"({"cmd":"stage/postStageStart","stage":"4","episode":"1","step":"1"})");
    send(R"({"cmd":"stage/postStageStart","stage":"5","episode":"1","step":"1"})");
    send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"10","episode":"1","step":"1"})");
    EXPECT_EQ(store->getStageList(), "4|1|1|0|0|0|0|0&&5|1|1|0|0|0|0|0");
    EXPECT_EQ(store->getPuzzleList(), "10|1|1|0|0|0|0|0|0|0|0");
    EXPECT_EQ(store->getItemList(), "0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|-25");

    // While the sync is on its way: stage 5 played again, stage 6 and the jigsaw's 8x8 size new.
    user->piece = 100;
    send(R"({"cmd":"stage/postStageStart","stage":"5","episode":"1","step":"2"})");
    send(R"({"cmd":"stage/postStageStart","stage":"6","episode":"1","step":"1"})");
    send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"10","episode":"1","step":"2"})");
    store->syncComplete();

    // Stage 4 is unchanged since its text and counts as sent. Stage 5 changed afterwards, stage 6
    // was not in the text, and of the piece changes only the -25 was reported, so -64 is left.
    EXPECT_TRUE(store->hasSync());
    // These calls do more than check: they build the texts of the second sync, and the
    // syncComplete that follows marks what they carry.
    EXPECT_EQ(store->getStageList(), "5|1|1|1|0|0|0|0&&6|1|1|0|0|0|0|0");
    EXPECT_EQ(store->getPuzzleList(), "10|1|1|1|0|0|0|0|0|0|0");
    EXPECT_EQ(store->getItemList(), "0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|-64");
    EXPECT_EQ(rowsOf("SELECT stage, sync FROM tbl_stage ORDER BY stage"), (Rows{{4, 1}, {5, 0}, {6, 0}}));
    store->syncComplete();
    EXPECT_FALSE(store->hasSync());
    store->syncComplete();
    EXPECT_FALSE(store->hasSync()) << "a second answer marks nothing more";
}

// SQLite's sum over integers stops with an error when it passes the 64-bit limit. getItemList then
// reports nothing used, even for item 5 with its single use, and counts as having carried nothing,
// so syncComplete has to keep all three rows.
TEST_F(DatabaseUtilTest, AJournalThatCannotBeSummedIsKeptForTheNextSync) {
    // Two uses whose sum overflows: the store's sum stops with an error.
    runSql("INSERT INTO tbl_item_use (item, count) VALUES (3, 9223372036854775807), (3, 1), (5, 1)");
    EXPECT_EQ(store->getItemList(), kNothingUsed);
    store->syncComplete();
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbl_item_use"), (Rows{{3}}));
    EXPECT_TRUE(store->hasSync());

    // With the two overflowing rows gone, item 5 shows its one use in the fifth pair and the next
    // syncComplete can settle it.
    runSql("DELETE FROM tbl_item_use WHERE item=3");
    EXPECT_EQ(store->getItemList(), "0|0&&0|0&&0|0&&0|0&&0|1&&0|0&&0|0&&0|0&&0|0&&0|0");
    store->syncComplete();
    EXPECT_FALSE(store->hasSync());
}

// A reset takes the progress out of the tables, the memory and the settings alike, but leaves
// player_id and user_idx as they are. All three places are first filled with values a new player
// would not have, so one that reset leaves out shows up below.
TEST_F(DatabaseUtilTest, AnotherAccountStartsFromANewPlayersState) {
    loom::Settings* settings = loom::Settings::getInstance();
    send(R"({"cmd":"stage/postStageCompleted","stage":"4","episode":"1","playtime":"31","piece":"0"})");
    send(R"({"cmd":"puzzle/postPuzzleUnlock","stage":"10","episode":"1","step":"1"})");
    send(R"({"cmd":"postItemUnlock","item":"2"})");
    addStage(4, 3, 31);
    user->episodes.push_back(UserEpisode::create());
    settings->setInt("user_coin", 900);
    settings->setInt("user_brush_max", 9);
    settings->setInt64("user_brush_time", kNow);
    settings->setString("player_id", "p-1");
    settings->setString("user_idx", "u-1");

    send(R"({"cmd":"getUserEpisode","episode":"4"})");
    // Makes episode 4 the current one, so that reset has something to drop; getCurrentEpisode then
    // falls back to 1.
    user->setLocalEpisodeData(4);
    user->coin = 900;
    user->piece = 55;
    user->bestStage = 31;
    user->brushMax = 9;
    user->brush = 2;
    user->brushTime = 600;

    store->reset();

    for (const char* table : {"tbl_stage", "tbl_puzzle", "tbl_item_use"})
        EXPECT_EQ(rowsOf(std::string("SELECT COUNT(*) FROM ") + table), (Rows{{0}})) << table;
    EXPECT_EQ(rowsOf(kEpisodes), (Rows{{1, 0, 0}})) << "a new player starts on the first episode";
    EXPECT_EQ(user->currentEpisode, nullptr);
    EXPECT_EQ(user->getCurrentEpisode(), 1);
    // The counters in memory are the new player's, as the ones the app stores on leaving.
    EXPECT_EQ(user->coin, 100);
    EXPECT_EQ(user->piece, 0);
    EXPECT_EQ(user->bestStage, 0);
    EXPECT_EQ(user->brushMax, 5);
    EXPECT_EQ(user->brush, 5);
    // In memory, -1 says that no refill is running because the wands are full. The stored start is
    // a separate value and goes to 0.
    EXPECT_EQ(user->brushTime, -1);
    settings->reload();
    EXPECT_EQ(settings->getInt("user_coin", 0), 100);
    EXPECT_EQ(settings->getInt("user_brush", 0), 5);
    EXPECT_EQ(settings->getInt("user_brush_max", 0), 5);
    EXPECT_EQ(settings->getInt("user_piece", -1), 0);
    EXPECT_EQ(settings->getInt("user_stage", -1), 0);
    EXPECT_EQ(settings->getInt("user_puzzle", -1), 0);
    EXPECT_EQ(settings->getInt64("user_brush_time", -1), 0);
    EXPECT_FALSE(settings->getBool("item_2_unlock", true));
    EXPECT_EQ(settings->getInt("item_2", -1), 0);
    EXPECT_EQ(settings->getString("player_id", ""), "p-1");
    EXPECT_EQ(settings->getString("user_idx", ""), "u-1");
    EXPECT_TRUE(user->stages.empty());
    EXPECT_TRUE(user->puzzles.empty());
    EXPECT_TRUE(user->episodes.empty());
    EXPECT_FALSE(user->items[2]->unlock);
    EXPECT_EQ(user->items[2]->count, 0);
    EXPECT_FALSE(store->hasSync());
}

}  // namespace

// The stock is lowered by one and held at 0: 3 becomes 2, 1 becomes 0, 0 stays 0 and a stored -4
// is lifted to 0. Memory and settings have to agree on the result.
TEST_F(DatabaseUtilTest, AnOfflineItemUseNeverTakesTheStockBelowNothing) {
    struct Case {
        int stored;
        int left;
    } cases[] = {{3, 2}, {1, 0}, {0, 0}, {-4, 0}};
    for (const Case& c : cases) {
        loom::Settings::getInstance()->setInt("item_4", c.stored);
        send(R"({"cmd":"stage/postStageUseItem","item":"4"})");
        EXPECT_EQ(UserInfo::getInstance()->items[4]->count, c.left) << c.stored;
        EXPECT_EQ(loom::Settings::getInstance()->getInt("item_4"), c.left) << c.stored;
    }
}
