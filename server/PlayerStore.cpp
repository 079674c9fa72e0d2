/*
 * Reads and writes player data through the shared Database, turning rows into plain structs and
 * back. A caller finds or creates a player's index, loads the state, changes it in memory and
 * hands it to save(); stage and puzzle records follow the same read, change and save path. Index 0
 * stands for no player in the lookups. Several methods make more than one write and none opens a
 * transaction, so the caller has to wrap them in one to have a failure undone whole.
 */
#include "server/PlayerStore.h"

#include "common/EpisodeLayout.h"
#include "server/Database.h"
#include "server/Secrets.h"

namespace gkserver {

namespace {

// load() reads these columns by position, so a column added in the middle shifts the numbers of
// all that follow. The order differs from that of the UPDATE in save().
const char* const kPlayerColumns =
    "SELECT idx, user_id, name, is_bot, coin, piece, best_stage, puzzle, brush, brush_max, brush_since,"
    " membership_type, membership_until, total_payment, brush_count, onemore_count, onemore_payment,"
    " rate_count, coin1, coin2, coin3, coin4, coin5, coin6, daily_claims, welcome_back, last_seen"
    " FROM players WHERE idx = ?";

// Ends in a WHERE clause so that callers can append " AND ..." or " ORDER BY ..."; the player's
// index is therefore always the first value bound. readStage() depends on the column order.
const char* const kStageColumns =
    "SELECT stage, episode, play1count, play2count, play3count, play4count, star, playtime, collection_status"
    " FROM stage_records WHERE player = ?";

// Extended by its callers in the same way as kStageColumns, and read by position in readPuzzle().
const char* const kPuzzleColumns =
    "SELECT stage, episode, unlock1, unlock2, unlock3, play1count, play2count, play3count, play1time,"
    " play2time, play3time FROM puzzle_records WHERE player = ?";

StageRecord readStage(const SqlQuery& row) {
    StageRecord record;
    record.stage = row.number(0);
    record.episode = row.number(1);
    // The four play counts sit in columns 2 to 5, which is why the star follows at 6.
    for (int i = 0; i < 4; ++i) record.plays[i] = row.number(2 + i);
    record.star = row.number(6);
    record.playtime = row.number(7);
    record.collectionStatus = row.number(8);
    return record;
}

PuzzleRecord readPuzzle(const SqlQuery& row) {
    PuzzleRecord record;
    record.stage = row.number(0);
    record.episode = row.number(1);
    // Three sizes, each spread over three column groups: unlocks from 2, plays from 5, times from
    // 8. Size index 1 thus reads columns 3, 6 and 9.
    for (int i = 0; i < 3; ++i) {
        record.unlocked[i] = row.integer(2 + i) == 1;
        record.plays[i] = row.number(5 + i);
        record.times[i] = row.number(8 + i);
    }
    return record;
}

// Serves both friends() and card(), whose SELECT lists must keep the same six columns in the same
// order.
PlayerCard readCard(const SqlQuery& row) {
    PlayerCard card;
    card.idx = row.integer(0);
    card.userId = row.text(1);
    card.name = row.text(2);
    card.bestStage = row.number(3);
    card.puzzle = row.number(4);
    card.bot = row.integer(5) == 1;
    return card;
}

}  // namespace

// Without a matching row the default fallback of Database::value() comes back, so 0 means that
// nobody has this identity.
int64_t PlayerStore::findIdentity(const std::string& identity) {
    return db_.value("SELECT idx FROM players WHERE identity = ?", {identity});
}

// Bots are left out, so a bot's user id gives 0 just as an unknown one does.
int64_t PlayerStore::findUserId(const std::string& userId) {
    return db_.value("SELECT idx FROM players WHERE user_id = ? AND is_bot = 0", {userId});
}

// Inserts the row, then fills in what depends on its index, and opens episode 1. With index 42 a
// guest becomes user id "G_42" and name "Guest 42"; a player with a social id keeps that id and is
// named "Player 42". Returns 0 on failure, by which time the row may already be inserted, so the
// caller must roll back.
int64_t PlayerStore::create(const std::string& identity, const std::string& deviceId,
                            const std::string& socialUserId, int64_t now) {
    // A guest's user id is made from its index, known once the row exists.
    const std::string provisional = socialUserId.empty() ? identity : socialUserId;
    if (!db_.run("INSERT INTO players (identity, device_id, user_id, created_at, last_seen) VALUES (?, ?, ?, "
                 "?, ?)",
                 {identity, deviceId, provisional, now, now}))
        return 0;
    // Read before openEpisode(), whose own insert can change the connection's last row id.
    const int64_t idx = db_.lastInsertId();
    const std::string name = (socialUserId.empty() ? "Guest " : "Player ") + std::to_string(idx);
    if (socialUserId.empty() &&
        !db_.run("UPDATE players SET user_id = ? WHERE idx = ?", {"G_" + std::to_string(idx), idx}))
        return 0;
    if (!db_.run("UPDATE players SET name = ? WHERE idx = ?", {name, idx}) || !openEpisode(idx, 1)) return 0;
    return idx;
}

// Changes identity and user id together, so that findIdentity() and findUserId() lead to the same
// player. The index, and with it all records stored under it, stays as it was.
bool PlayerStore::attachIdentity(int64_t idx, const std::string& identity, const std::string& userId) {
    return db_.run("UPDATE players SET identity = ?, user_id = ? WHERE idx = ?", {identity, userId, idx});
}

bool PlayerStore::setDevice(int64_t idx, const std::string& deviceId) {
    return db_.run("UPDATE players SET device_id = ? WHERE idx = ?", {deviceId, idx});
}

// A player that does not exist gives an empty string, not an error.
std::string PlayerStore::userKeyHash(int64_t idx) {
    SqlQuery query(db_, "SELECT user_key_hash FROM players WHERE idx = ?", {idx});
    return query.next() ? query.text(0) : std::string();
}

// Gives the player's index when the key's digest equals the stored hash, otherwise 0. An unknown
// user, a bot, an empty key and a wrong key all give the same 0, so the caller cannot tell them
// apart.
int64_t PlayerStore::userKeyOwner(const std::string& userId, const std::string& key) {
    const int64_t idx = findUserId(userId);
    return idx != 0 && !key.empty() && userKeyHash(idx) == Secrets::digest(key) ? idx : 0;
}

// Takes the hash, not the key: userKeyOwner() compares this column with Secrets::digest(key), so
// the value stored must come from the same function.
bool PlayerStore::setUserKeyHash(int64_t idx, const std::string& hash) {
    return db_.run("UPDATE players SET user_key_hash = ? WHERE idx = ?", {hash, idx});
}

// Fills the whole state from the player's row and item rows. Without a player row `player` is left
// untouched; when reading the items fails it has already been overwritten and must not be used.
bool PlayerStore::load(int64_t idx, PlayerState& player) {
    {
        SqlQuery row(db_, kPlayerColumns, {idx});
        if (!row.next()) return false;
        // Starting from a fresh state clears what an earlier load left behind, above all item
        // slots that have no row for this player.
        player = PlayerState();
        player.idx = row.integer(0);
        player.userId = row.text(1);
        player.name = row.text(2);
        player.bot = row.integer(3) == 1;
        player.coin = row.number(4);
        player.piece = row.number(5);
        player.bestStage = row.number(6);
        player.puzzle = row.number(7);
        player.brush = row.number(8);
        player.brushMax = row.number(9);
        player.brushSince = row.integer(10);
        player.membershipType = row.number(11);
        player.membershipUntil = row.integer(12);
        player.totalPayment = row.number(13);
        player.brushCount = row.number(14);
        player.oneMoreCount = row.number(15);
        player.oneMorePayment = row.number(16);
        player.rateCount = row.number(17);
        // Columns 18 to 23 are coin1 to coin6, so buyCoin[0] holds coin1.
        for (int i = 0; i < 6; ++i) player.buyCoin[i] = row.number(18 + i);
        player.dailyClaims = row.number(24);
        player.welcomeBack = row.integer(25) == 1;
        player.lastSeen = row.integer(26);
    }
    SqlQuery items(db_, "SELECT item, count, unlocked FROM items WHERE player = ?", {idx});
    while (items.next()) {
        const int64_t item = items.integer(0);
        // The item number indexes a fixed array of 11 slots, so only 0 to 10 may pass; a row with
        // any other number is skipped.
        if (item < 0 || item >= PlayerState::kItemSlots) continue;
        player.items[item].count = items.number(1);
        player.items[item].unlocked = items.integer(2) == 1;
    }
    // This copy is the baseline against which save() decides which slots to write.
    player.storedItems = player.items;
    // The loop ends the same way after the last row and after an error; without this check a
    // half-read inventory would pass for a full one.
    return !items.failed();
}

// Writes the counters, then the item slots that differ from storedItems. The values must follow
// the order of the question marks, with the index last for the WHERE clause. User id, name and the
// bot flag are not written here.
bool PlayerStore::save(const PlayerState& p) {
    if (!db_.run(
            "UPDATE players SET coin = ?, piece = ?, best_stage = ?, puzzle = ?, brush = ?, brush_max = ?,"
            " brush_since = ?, membership_type = ?, membership_until = ?, total_payment = ?, brush_count = ?,"
            " onemore_count = ?, onemore_payment = ?, rate_count = ?, coin1 = ?, coin2 = ?, coin3 = ?,"
            " coin4 = ?, coin5 = ?, coin6 = ?, daily_claims = ?, welcome_back = ?, last_seen = ?"
            " WHERE idx = ?",
            {int64_t(p.coin),
             int64_t(p.piece),
             int64_t(p.bestStage),
             int64_t(p.puzzle),
             int64_t(p.brush),
             int64_t(p.brushMax),
             p.brushSince,
             int64_t(p.membershipType),
             p.membershipUntil,
             int64_t(p.totalPayment),
             int64_t(p.brushCount),
             int64_t(p.oneMoreCount),
             int64_t(p.oneMorePayment),
             int64_t(p.rateCount),
             int64_t(p.buyCoin[0]),
             int64_t(p.buyCoin[1]),
             int64_t(p.buyCoin[2]),
             int64_t(p.buyCoin[3]),
             int64_t(p.buyCoin[4]),
             int64_t(p.buyCoin[5]),
             int64_t(p.dailyClaims),
             int64_t(p.welcomeBack ? 1 : 0),
             p.lastSeen,
             p.idx}))
        return false;
    // Slot 0 is no item and is never written. The state is const, so storedItems keeps the values
    // from load(), and each save compares with those.
    for (int item = 1; item < PlayerState::kItemSlots; ++item) {
        const ItemSlot& slot = p.items[item];
        if (slot == p.storedItems[item]) continue;
        // The upsert covers both a slot's first row and later changes; it needs a unique key on
        // player and item.
        if (!db_.run("INSERT INTO items (player, item, count, unlocked) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (player, item) DO UPDATE SET count = excluded.count, unlocked = "
                     "excluded.unlocked",
                     {p.idx, int64_t(item), int64_t(slot.count), int64_t(slot.unlocked ? 1 : 0)}))
            return false;
    }
    return true;
}

// Returns false and leaves `record` alone when the player has no row for this stage.
bool PlayerStore::stage(int64_t idx, int stage, StageRecord& record) {
    const std::string sql = std::string(kStageColumns) + " AND stage = ?";
    SqlQuery row(db_, sql.c_str(), {idx, int64_t(stage)});
    if (!row.next()) return false;
    record = readStage(row);
    return true;
}

// A new record exists only in memory, with its stage and episode set, until the caller passes it
// to saveStage().
StageRecord PlayerStore::stageOrNew(int64_t idx, int number) {
    StageRecord record;
    if (stage(idx, number, record)) return record;
    record.stage = number;
    record.episode = EpisodeLayout::episodeOf(number);
    return record;
}

// Replaces every stored field of the stage with the record's values and adds nothing up, so the
// caller must start from the current record to keep its counts.
bool PlayerStore::saveStage(int64_t idx, const StageRecord& r) {
    return db_.run(
        "INSERT INTO stage_records (player, stage, episode, play1count, play2count, play3count, play4count, "
        "star,"
        " playtime, collection_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (player, stage) DO UPDATE SET episode = excluded.episode, play1count = "
        "excluded.play1count,"
        " play2count = excluded.play2count, play3count = excluded.play3count, play4count = "
        "excluded.play4count,"
        " star = excluded.star, playtime = excluded.playtime, collection_status = excluded.collection_status",
        {idx, int64_t(r.stage), int64_t(r.episode), int64_t(r.plays[0]), int64_t(r.plays[1]),
         int64_t(r.plays[2]), int64_t(r.plays[3]), int64_t(r.star), int64_t(r.playtime),
         int64_t(r.collectionStatus)});
}

// Both ends are included: 3 to 5 gives at most stages 3, 4 and 5. Stages without a row are left
// out, so a position in the list does not tell the stage number.
std::vector<StageRecord> PlayerStore::stages(int64_t idx, int firstStage, int lastStage) {
    const std::string sql = std::string(kStageColumns) + " AND stage BETWEEN ? AND ? ORDER BY stage";
    SqlQuery rows(db_, sql.c_str(), {idx, int64_t(firstStage), int64_t(lastStage)});
    std::vector<StageRecord> records;
    while (rows.next()) records.push_back(readStage(rows));
    return records;
}

bool PlayerStore::puzzle(int64_t idx, int stage, PuzzleRecord& record) {
    const std::string sql = std::string(kPuzzleColumns) + " AND stage = ?";
    SqlQuery row(db_, sql.c_str(), {idx, int64_t(stage)});
    if (!row.next()) return false;
    record = readPuzzle(row);
    return true;
}

// Like stageOrNew(), this writes nothing; savePuzzle() does.
PuzzleRecord PlayerStore::puzzleOrNew(int64_t idx, int number) {
    PuzzleRecord record;
    if (puzzle(idx, number, record)) return record;
    record.stage = number;
    record.episode = EpisodeLayout::episodeOf(number);
    return record;
}

// Overwrites the whole row for this stage, as saveStage() does; the unlock flags are stored as 0
// or 1, which readPuzzle() tests for.
bool PlayerStore::savePuzzle(int64_t idx, const PuzzleRecord& r) {
    return db_.run(
        "INSERT INTO puzzle_records (player, stage, episode, unlock1, unlock2, unlock3, play1count, "
        "play2count,"
        " play3count, play1time, play2time, play3time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (player, stage) DO UPDATE SET episode = excluded.episode, unlock1 = excluded.unlock1,"
        " unlock2 = excluded.unlock2, unlock3 = excluded.unlock3, play1count = excluded.play1count,"
        " play2count = excluded.play2count, play3count = excluded.play3count, play1time = excluded.play1time,"
        " play2time = excluded.play2time, play3time = excluded.play3time",
        {idx, int64_t(r.stage), int64_t(r.episode), int64_t(r.unlocked[0]), int64_t(r.unlocked[1]),
         int64_t(r.unlocked[2]), int64_t(r.plays[0]), int64_t(r.plays[1]), int64_t(r.plays[2]),
         int64_t(r.times[0]), int64_t(r.times[1]), int64_t(r.times[2])});
}

std::vector<PuzzleRecord> PlayerStore::puzzles(int64_t idx) {
    const std::string sql = std::string(kPuzzleColumns) + " ORDER BY stage";
    SqlQuery rows(db_, sql.c_str(), {idx});
    std::vector<PuzzleRecord> records;
    while (rows.next()) records.push_back(readPuzzle(rows));
    return records;
}

// Each comparison counts 1 or 0, so a size is completed once its time is above zero. Times 40, 0,
// 65 in one row and 30, 0, 0 in another give 2 + 1 = 3. SUM over no rows is NULL, which COALESCE
// turns into 0.
int PlayerStore::completedSizes(int64_t idx) {
    return static_cast<int>(
        db_.value("SELECT COALESCE(SUM((play1time > 0) + (play2time > 0) + (play3time > 0)), 0)"
                  " FROM puzzle_records WHERE player = ?",
                  {idx}));
}

std::vector<int> PlayerStore::episodes(int64_t idx) {
    SqlQuery rows(db_, "SELECT episode FROM episodes WHERE player = ? ORDER BY episode", {idx});
    std::vector<int> list;
    while (rows.next()) list.push_back(rows.number(0));
    return list;
}

bool PlayerStore::hasEpisode(int64_t idx, int episode) {
    return db_.value("SELECT COUNT(*) FROM episodes WHERE player = ? AND episode = ?",
                     {idx, int64_t(episode)}) > 0;
}

// Refuses numbers outside 1 to kEpisodeCount. OR IGNORE lets an episode that is already open
// succeed without a second row, so the call can be repeated.
bool PlayerStore::openEpisode(int64_t idx, int episode) {
    if (episode < 1 || episode > EpisodeLayout::kEpisodeCount) return false;
    return db_.run("INSERT OR IGNORE INTO episodes (player, episode) VALUES (?, ?)", {idx, int64_t(episode)});
}

// Follows the rows in one direction, those where `idx` is the player. The join drops a friend
// whose player row is missing.
std::vector<PlayerCard> PlayerStore::friends(int64_t idx) {
    SqlQuery rows(db_,
                  "SELECT p.idx, p.user_id, p.name, p.best_stage, p.puzzle, p.is_bot FROM friends f"
                  " JOIN players p ON p.idx = f.friend WHERE f.player = ? ORDER BY p.idx",
                  {idx});
    std::vector<PlayerCard> list;
    while (rows.next()) list.push_back(readCard(rows));
    return list;
}

// Asks in one direction only: a row from one player to another says nothing about the way back.
bool PlayerStore::isFriend(int64_t idx, int64_t other) {
    return db_.value("SELECT COUNT(*) FROM friends WHERE player = ? AND friend = ?", {idx, other}) > 0;
}

// Unlike findUserId(), this finds bots too, and marks them in the card.
bool PlayerStore::card(int64_t idx, PlayerCard& card) {
    SqlQuery row(db_, "SELECT idx, user_id, name, best_stage, puzzle, is_bot FROM players WHERE idx = ?",
                 {idx});
    if (!row.next()) return false;
    card = readCard(row);
    return true;
}

// Clears old rows of this player only, and inserts the new one only when that worked. The table
// holds the hash of the session key, so sessionPlayer() has to be given the same hash.
bool PlayerStore::addSession(const std::string& keyHash, int64_t idx, int64_t expiresAt) {
    // Sessions that ran out long ago go, so the table does not grow with every sign-in.
    return db_.run("DELETE FROM sessions WHERE player = ? AND expires_at < ?",
                   {idx, expiresAt - 7 * 86400}) &&
           db_.run("INSERT INTO sessions (key_hash, player, expires_at) VALUES (?, ?, ?)",
                   {keyHash, idx, expiresAt});
}

int64_t PlayerStore::sessionPlayer(const std::string& keyHash, int64_t now) {
    SqlQuery row(db_, "SELECT player, expires_at FROM sessions WHERE key_hash = ?", {keyHash});
    if (!row.next()) return 0;
    // The end is exclusive: a session with expires_at 1000 still holds at 999 and gives 0 at 1000,
    // the same answer as an unknown key.
    return row.integer(1) > now ? row.integer(0) : 0;
}

bool PlayerStore::expireSessions(int64_t idx) {
    // Here 0 means every player, while the lookups return 0 for nobody, so a lookup's result must
    // be checked before it is passed in. The rows stay, but an end of 0 lies before any current
    // time, so sessionPlayer() turns them down.
    if (idx == 0) return db_.run("UPDATE sessions SET expires_at = 0");
    return db_.run("UPDATE sessions SET expires_at = 0 WHERE player = ?", {idx});
}

}  // namespace gkserver
