/*
 * Loads a device's SQLite database and JSON settings into one reading and lists what a later
 * reading has lost against an earlier one. read() fills the database half from a temporary copy
 * and the settings half from the file itself, and databaseRead and settingsRead tell which half is
 * usable. wentBackFrom() gathers the results of four comparisons in one list; each skips its work
 * when its half of the present reading failed, so an unreadable file does not also show up as a
 * loss for every record. The halves meet in two places: unlocks in the database account for spent
 * pieces, and best times there account for vanished saved boards.
 */
#include "desktop/StoredProgress.h"

#include <rapidjson/document.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kDatabaseFile = "gknotsave.db3";
const char* const kSettingsFile = "settings.json";
// What SQLite keeps beside the database while a change is under way.
const char* const kDatabaseCompanions[] = {"-journal", "-wal", "-shm"};
// Pieces paid for each jigsaw size, in the order of Jigsaw::unlocked. They must match the game's
// prices, or an unlock would change the total in piecesEarned().
const int kUnlockCosts[3] = {25, 64, 100};

// Joins a word and a number for messages: text("stage", 4) gives "stage 4".
std::string text(const char* what, int number) {
    return std::string(what) + " " + std::to_string(number);
}

// Every row of a query, as integers (NULL reads 0).
bool eachRow(sqlite3* database, const char* sql, int columns,
             const std::function<void(const std::vector<long long>&)>& row) {
    sqlite3_stmt* statement = nullptr;
    // A missing table or column already fails here, before any row is handed over.
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int result = SQLITE_ROW;
    // One vector serves all rows, so the callback must copy what it wants to keep.
    std::vector<long long> values(static_cast<size_t>(columns));
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column)
            values[column] = sqlite3_column_int64(statement, column);
        row(values);
    }
    sqlite3_finalize(statement);
    // Stepping can also stop on an error. Only SQLITE_DONE means that all rows were seen; rows
    // already handed over stay with the caller even when this returns false.
    return result == SQLITE_DONE;
}

// A sound database answers with the single row "ok", so the first row is enough to decide;
// otherwise it holds the first fault found, which goes into the message.
std::string integrity(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    std::string answer = "no answer";
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(statement);
    return answer;
}

// A copy of the database with what was being written beside it, so reading it rolls back an
// unfinished change the way the game's next start would, and the game's own files stay as they are.
fs::path copyDatabase(const fs::path& source) {
    char pattern[] = "/tmp/gk-stored-XXXXXX";
    const char* made = mkdtemp(pattern);
    // An empty path tells the caller that there is no copy and no directory to remove.
    if (!made) return fs::path();
    const fs::path copy = fs::path(made) / kDatabaseFile;
    // Copy errors are not reported here: without the main file the open in readDatabase() fails
    // and reports it.
    std::error_code ignored;
    fs::copy_file(source, copy, ignored);
    // SQLite finds these files by the database's name plus the suffix, so each copy must keep its
    // suffix and lie in the same directory.
    for (const char* companion : kDatabaseCompanions) {
        const fs::path beside = source.string() + companion;
        if (fs::exists(beside)) fs::copy_file(beside, copy.string() + companion, ignored);
    }
    return copy;
}

// Gives -1 for a missing member or one that is not a number, which the comparisons take as absent.
// A fractional value is cut towards zero: 12.9 reads as 12.
long long integerMember(const rapidjson::Document& settings, const char* key) {
    auto member = settings.FindMember(key);
    if (member == settings.MemberEnd()) return -1;
    if (member->value.IsInt64()) return member->value.GetInt64();
    if (member->value.IsNumber()) return static_cast<long long>(member->value.GetDouble());
    return -1;
}

bool isBoardText(const std::string& value) {
    return !value.empty() && value.find_first_not_of("01") == std::string::npos;
}

// "<account>_<stage>_<step>" as "stage_step", or "" for any other key.
std::string boardKey(const std::string& key) {
    // Splitting from the right lets the account contain underscores: "a_b_12_3" gives stage 12 and
    // step 3, so "12_3".
    const size_t stepAt = key.rfind('_');
    // With the underscore at position 0, `stepAt - 1` below would wrap around to a huge unsigned
    // value.
    if (stepAt == std::string::npos || stepAt == 0) return "";
    const size_t stageAt = key.rfind('_', stepAt - 1);
    if (stageAt == std::string::npos) return "";
    const std::string stage = key.substr(stageAt + 1, stepAt - stageAt - 1);
    const std::string step = key.substr(stepAt + 1);
    // The step must be one digit from 1 to 3 and the stage all digits, which turns away other
    // settings such as "item_4_unlock".
    if (stage.empty() || step.size() != 1 || step[0] < '1' || step[0] > '3' ||
        stage.find_first_not_of("0123456789") != std::string::npos)
        return "";
    return stage + "_" + step;
}

int placedCount(const std::string& board) {
    return static_cast<int>(std::count(board.begin(), board.end(), '1'));
}

}  // namespace

// A file that does not exist is no problem here, since a new device has none; its flag just stays
// false. If an earlier reading had it, wentBackFrom() reports the loss.
StoredProgress StoredProgress::read(const std::string& writableDir) {
    StoredProgress progress;
    const fs::path dir(writableDir);
    if (fs::exists(dir / kDatabaseFile)) progress.readDatabase((dir / kDatabaseFile).string());
    if (fs::exists(dir / kSettingsFile)) progress.readSettings((dir / kSettingsFile).string());
    return progress;
}

void StoredProgress::readDatabase(const std::string& path) {
    const fs::path copy = copyDatabase(path);
    sqlite3* database = nullptr;
    // Rolling back an unfinished change writes to the file, so the copy is opened for writing.
    // Without the create flag, a missing copy is an error and not a new, empty database.
    if (copy.empty() ||
        sqlite3_open_v2(copy.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problems.push_back("the save database cannot be opened");
    } else if (const std::string answer = integrity(database); answer != "ok") {
        problems.push_back("the save database is damaged: " + answer);
    } else {
        const bool stagesRead = eachRow(
            database,
            "SELECT stage, star, play1count, play2count, play3count, play4count, playtime FROM tbl_stage", 7,
            [this](const std::vector<long long>& row) {
                Stage& stage = stages[static_cast<int>(row[0])];
                stage.star = static_cast<int>(row[1]);
                // Columns 2 to 5 are the play counts of steps 1 to 4.
                for (int step = 0; step < 4; ++step) stage.playCounts[step] = static_cast<int>(row[2 + step]);
                stage.bestTime = static_cast<int>(row[6]);
            });
        const bool jigsawsRead = eachRow(database,
                                         "SELECT stage, unlock1, unlock2, unlock3, play1count, play2count, "
                                         "play3count, play1time, play2time, "
                                         "play3time FROM tbl_puzzle",
                                         10, [this](const std::vector<long long>& row) {
                                             Jigsaw& jigsaw = jigsaws[static_cast<int>(row[0])];
                                             for (int size = 0; size < 3; ++size) {
                                                 // The row holds three groups of three: unlocks from
                                                 // column 1, play counts from 4, best times from 7.
                                                 // Only an exact 1 counts as unlocked, so NULL reads
                                                 // as locked.
                                                 jigsaw.unlocked[size] = row[1 + size] == 1;
                                                 jigsaw.playCounts[size] = static_cast<int>(row[4 + size]);
                                                 jigsaw.bestTimes[size] = static_cast<int>(row[7 + size]);
                                             }
                                         });
        const bool episodesRead = eachRow(
            database, "SELECT episode FROM tbl_episode ORDER BY episode", 1,
            [this](const std::vector<long long>& row) { episodes.push_back(static_cast<int>(row[0])); });
        // All three queries have run by now, whatever the others gave, but one failure makes the
        // whole database half count as unread.
        databaseRead = stagesRead && jigsawsRead && episodesRead;
        if (!databaseRead) problems.push_back("the save database's tables cannot be read");
    }
    // SQLite can hand out a connection even when opening fails, and it must still be closed.
    if (database) sqlite3_close(database);
    if (!copy.empty()) {
        std::error_code ignored;
        // The parent is the temporary directory made for this copy, so the companion files go with
        // it. This comes after the close, when SQLite no longer uses them.
        fs::remove_all(copy.parent_path(), ignored);
    }
}

void StoredProgress::readSettings(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    rapidjson::Document settings;
    settings.Parse(contents.str().c_str());
    // A file that cannot be opened leaves the text empty, which is a parse error too, so it ends
    // here like a file cut off in the middle.
    if (settings.HasParseError() || !settings.IsObject()) {
        problems.push_back("the stored settings cannot be read");
        return;
    }
    settingsRead = true;
    gold = integerMember(settings, "user_coin");
    pieces = integerMember(settings, "user_piece");
    wands = integerMember(settings, "user_brush");
    wandMax = integerMember(settings, "user_brush_max");
    bestStageSetting = integerMember(settings, "user_stage");
    // Each of the ten items gets an entry, false when its setting is absent. compareCounters()
    // relies on this when it looks items up with at().
    for (int kind = 1; kind <= 10; ++kind) {
        auto member = settings.FindMember(("item_" + std::to_string(kind) + "_unlock").c_str());
        itemsUnlocked[kind] =
            member != settings.MemberEnd() && member->value.IsBool() && member->value.GetBool();
    }
    // Saved boards lie among the other settings, so they are recognised by the shape of both key
    // and value: "p_12_3" with "0110" is kept as "12_3".
    for (auto member = settings.MemberBegin(); member != settings.MemberEnd(); ++member) {
        if (!member->value.IsString()) continue;
        const std::string key = boardKey(member->name.GetString());
        const std::string value = member->value.GetString();
        if (!key.empty() && isBoardText(value)) savedBoards[key] = value;
    }
}

// A stage with a record but no star does not count; without any star the result is 0.
int StoredProgress::bestStage() const {
    int best = 0;
    for (const auto& [number, stage] : stages)
        if (stage.star > 0) best = std::max(best, number);
    return best;
}

// Adding back the price of each unlocked size keeps the total steady when pieces are spent: 30
// held, then 25 paid for size 1, is 5 + 25 = 30. An absent counter of -1 counts as 0.
long long StoredProgress::piecesEarned() const {
    long long earned = std::max(pieces, 0LL);
    for (const auto& entry : jigsaws)
        for (int size = 0; size < 3; ++size)
            if (entry.second.unlocked[size]) earned += kUnlockCosts[size];
    return earned;
}

// Compares in one direction only: records that are new in this reading are progress and are not
// mentioned.
std::vector<std::string> StoredProgress::wentBackFrom(const StoredProgress& before) const {
    std::vector<std::string> back;
    if (before.databaseRead && !databaseRead)
        back.push_back("the save database could be read before, not now");
    if (before.settingsRead && !settingsRead)
        back.push_back("the stored settings could be read before, not now");
    compareStages(before, back);
    compareJigsaws(before, back);
    compareCounters(before, back);
    compareSavedBoards(before, back);
    return back;
}

void StoredProgress::compareStages(const StoredProgress& before, std::vector<std::string>& back) const {
    if (!databaseRead) return;
    // Checked apart from the single records below, so a lost top stage gives this line as well as
    // its own.
    if (bestStage() < before.bestStage())
        back.push_back("best stage " + std::to_string(before.bestStage()) + " fell to " +
                       std::to_string(bestStage()));
    for (const auto& [number, was] : before.stages) {
        auto now = stages.find(number);
        if (now == stages.end()) {
            back.push_back(text("the record of stage", number) + " is gone");
            continue;
        }
        if (now->second.star < was.star) back.push_back(text("stage", number) + " lost its stars");
        for (int step = 0; step < 4; ++step)
            if (now->second.playCounts[step] < was.playCounts[step])
                back.push_back(text("stage", number) + text(": the play count of step", step + 1) + " fell");
        // Lower is better and 0 means no time yet: from 40 to 35 is fine, from 40 to 50 or to 0 is
        // a loss, and from 0 anything goes.
        if (was.bestTime > 0 && (now->second.bestTime <= 0 || now->second.bestTime > was.bestTime))
            back.push_back(text("stage", number) + ": its best time went from " +
                           std::to_string(was.bestTime) + " to " + std::to_string(now->second.bestTime));
    }
    for (int episode : before.episodes)
        if (std::find(episodes.begin(), episodes.end(), episode) == episodes.end())
            back.push_back(text("episode", episode) + " is no longer open");
}

void StoredProgress::compareJigsaws(const StoredProgress& before, std::vector<std::string>& back) const {
    if (!databaseRead) return;
    for (const auto& [number, was] : before.jigsaws) {
        auto now = jigsaws.find(number);
        if (now == jigsaws.end()) {
            back.push_back(text("the jigsaw record of stage", number) + " is gone");
            continue;
        }
        for (int size = 0; size < 3; ++size) {
            // Sizes are counted from 0 in the arrays and from 1 in messages and board keys.
            const std::string which = text("the jigsaw of stage", number) + text(", size", size + 1);
            if (was.unlocked[size] && !now->second.unlocked[size]) back.push_back(which + " is locked again");
            if (now->second.playCounts[size] < was.playCounts[size])
                back.push_back(which + ": its play count fell");
            // The rule for best times is the one used for stages: once set, a time may only get
            // shorter.
            const int time = now->second.bestTimes[size];
            if (was.bestTimes[size] > 0 && (time <= 0 || time > was.bestTimes[size]))
                back.push_back(which + ": its best time went from " + std::to_string(was.bestTimes[size]) +
                               " to " + std::to_string(time));
        }
    }
}

void StoredProgress::compareCounters(const StoredProgress& before, std::vector<std::string>& back) const {
    if (!settingsRead) return;
    // An absent earlier value is skipped, but one that has since vanished counts as a fall, for
    // example "gold fell from 120 to -1".
    auto fell = [&back](const char* what, long long was, long long now) {
        if (was >= 0 && now < was)
            back.push_back(std::string(what) + " fell from " + std::to_string(was) + " to " +
                           std::to_string(now));
    };
    fell("the stored best stage", before.bestStageSetting, bestStageSetting);
    // Gold is never spent by the scripted player; pieces are, on unlocks, which count as earned.
    fell("gold", before.gold, gold);
    // The total draws on the unlocks in the database, so both readings need theirs; with one
    // missing, 5 + 25 would drop to 5 though nothing was lost.
    if (databaseRead && before.databaseRead) fell("the pieces earned", before.piecesEarned(), piecesEarned());
    fell("the most wands", before.wandMax, wandMax);
    // The wand count may go down, so only its disappearance is a loss; the most wands, checked
    // above, may not.
    if (wands < 0 && before.wands >= 0) back.push_back("the wand count is gone");
    for (const auto& [kind, unlocked] : before.itemsUnlocked)
        if (unlocked && !itemsUnlocked.at(kind)) back.push_back(text("item", kind) + " is locked again");
}

// Takes a key as made by boardKey(): "12_3" looks up stage 12 and asks whether bestTimes[2] is
// above 0. It uses the jigsaws of the present reading, where a completion since `before` shows.
bool StoredProgress::isCompleted(const std::string& board) const {
    const size_t split = board.find('_');
    const int stage = std::atoi(board.substr(0, split).c_str());
    const int size = std::atoi(board.substr(split + 1).c_str());
    auto record = jigsaws.find(stage);
    return record != jigsaws.end() && size >= 1 && size <= 3 && record->second.bestTimes[size - 1] > 0;
}

// A completion drops the saved board: only then may its pieces go.
void StoredProgress::compareSavedBoards(const StoredProgress& before, std::vector<std::string>& back) const {
    if (!settingsRead) return;
    for (const auto& [key, was] : before.savedBoards) {
        if (isCompleted(key)) continue;
        auto now = savedBoards.find(key);
        // A board that is gone is treated as empty, so each piece placed on it before counts as
        // lifted.
        const std::string board = now == savedBoards.end() ? std::string() : now->second;
        bool lifted = false;
        // Compared place by place, because totals can hide a loss: from "1100" to "0111" there are
        // more pieces, yet the first one was lifted. The size test covers a board that is now
        // shorter.
        for (size_t k = 0; k < was.size(); ++k)
            if (was[k] == '1' && (k >= board.size() || board[k] != '1')) lifted = true;
        if (lifted)
            back.push_back("the saved jigsaw board " + key + " went from " +
                           std::to_string(placedCount(was)) + " placed pieces to " +
                           std::to_string(placedCount(board)) + " without a completion");
    }
}

// Counters that are absent from the settings print as -1, so a device with nothing stored shows
// "-1 pieces, -1 gold".
std::string StoredProgress::summary() const {
    std::ostringstream line;
    line << "best stage " << bestStage() << ", " << stages.size() << " stage records, " << jigsaws.size()
         << " jigsaw records, " << episodes.size() << " episodes, " << pieces << " pieces, " << gold
         << " gold, " << wands << " of " << wandMax << " wands, " << savedBoards.size() << " saved boards";
    return line.str();
}
