/*
 * Fills a fresh database with made-up players and gifts, and links a new player to them. plant()
 * writes the seeded friends, marked is_bot, with stage records that fit their best stage, then the
 * operator gifts. welcome() finds those friends by is_bot, so it needs plant() to have run before
 * it. Both stop at the first failed write and return false, leaving the undoing to the caller's
 * transaction.
 */
#include "server/SeedWorld.h"

#include <string>
#include <vector>

#include "common/EpisodeLayout.h"
#include "server/Database.h"

namespace gkserver {

namespace {

struct SeededFriend {
    const char* name;
    int bestStage;
    int jigsawSizes;  // completed sizes of stage 10's jigsaw
};

const SeededFriend kFriends[SeedWorld::kSeededFriends] = {
    {"Mira", 4, 0}, {"Tobin", 9, 0}, {"Ines", 14, 1}, {"Kasimir", 23, 1}, {"Yuna", 37, 2}, {"Odile", 52, 3},
};

struct OperatorGift {
    int type;
    const char* title;
    const char* description;
    int category;
    int subcategory;
    int amount;
};

const OperatorGift kOperatorGifts[] = {
    {1, "A gift from the team", "Thank you for playing Glimmerknot! Here is some gold to start with.", 4, 0, 100},
    {1, "Pieces for a jigsaw", "Every tenth stage hides a jigsaw. Here are pieces to unlock your first one.", 6,
     0, 25},
};

// A clear time that differs from friend to friend and stage to stage, 20 s to 2 min.
int playTimeOf(int friendNumber, int stage) {
    // The remainder keeps the result within 20 to 119: friend 2 at stage 5 gives 185 + 22 = 207,
    // so 20 + 7 = 27 seconds.
    return 20 + (stage * 37 + friendNumber * 11) % 100;
}

bool plantFriend(Database& db, int number, const SeededFriend& seeded, int64_t now) {
    const std::string identity = "seed:" + std::to_string(number);
    // user_id must be unique and not null, but the final one holds the row's idx, which exists
    // only after the insert; the identity fills the column until then.
    if (!db.run("INSERT INTO players (identity, user_id, name, is_bot, best_stage, puzzle, created_at, last_seen)"
                " VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
                {identity, identity, std::string(seeded.name), int64_t(seeded.bestStage),
                 int64_t(seeded.jigsawSizes), now, now}))
        return false;
    const int64_t idx = db.lastInsertId();
    // Ids of players without a social-network account start with "G_": no profile picture is asked for.
    if (!db.run("UPDATE players SET user_id = ? WHERE idx = ?", {"G_" + std::to_string(idx), idx})) return false;
    for (int stage = 1; stage <= seeded.bestStage; ++stage) {
        if (!db.run("INSERT INTO stage_records (player, stage, episode, play1count, play2count, play3count,"
                    " play4count, star, playtime) VALUES (?, ?, ?, 1, 1, 1, 1, 3, ?)",
                    {idx, int64_t(stage), int64_t(EpisodeLayout::episodeOf(stage)),
                     int64_t(playTimeOf(number, stage))}))
            return false;
    }
    // The next stage's episode counts too, so a friend who finished an episode has the following
    // one open.
    for (int episode = 1; episode <= EpisodeLayout::episodeOf(seeded.bestStage + 1); ++episode)
        if (!db.run("INSERT INTO episodes (player, episode) VALUES (?, ?)", {idx, int64_t(episode)})) return false;
    if (seeded.jigsawSizes > 0) {
        const int sizes = seeded.jigsawSizes;
        const int64_t time = 300;
        // Sizes are filled from the first up: 2 completed sizes give unlocks and plays of 1, 1, 0
        // and times of 300, 300, 0.
        if (!db.run("INSERT INTO puzzle_records (player, stage, episode, unlock1, unlock2, unlock3, play1count,"
                    " play2count, play3count, play1time, play2time, play3time)"
                    " VALUES (?, 10, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {idx, int64_t(sizes >= 1), int64_t(sizes >= 2), int64_t(sizes >= 3), int64_t(sizes >= 1),
                     int64_t(sizes >= 2), int64_t(sizes >= 3), sizes >= 1 ? time : 0, sizes >= 2 ? time : 0,
                     sizes >= 3 ? time : 0}))
            return false;
    }
    return true;
}

// Friendship is two rows, one each way, because friends are looked up by the player column. A pair
// already held is ignored and counts as success.
bool befriend(Database& db, int64_t a, int64_t b) {
    return db.run("INSERT OR IGNORE INTO friends (player, friend) VALUES (?, ?)", {a, b}) &&
           db.run("INSERT OR IGNORE INTO friends (player, friend) VALUES (?, ?)", {b, a});
}

}  // namespace

bool SeedWorld::plant(Database& db, int64_t now) {
    // Numbers start at 1, giving identities from "seed:1" on; identity is unique, so planting
    // twice in one database fails.
    for (int i = 0; i < kSeededFriends; ++i)
        if (!plantFriend(db, i + 1, kFriends[i], now)) return false;
    for (const OperatorGift& gift : kOperatorGifts) {
        if (!db.run("INSERT INTO admin_gifts (type, title, description, category, subcategory, amount)"
                    " VALUES (?, ?, ?, ?, ?, ?)",
                    {int64_t(gift.type), std::string(gift.title), std::string(gift.description),
                     int64_t(gift.category), int64_t(gift.subcategory), int64_t(gift.amount)}))
            return false;
    }
    return true;
}

// Meant to run once for a player: friendships already held are ignored, but the gift rows are
// added again on each call.
bool SeedWorld::welcome(Database& db, int64_t player, int64_t now) {
    std::vector<int64_t> seeded;
    std::vector<int64_t> others;
    {
        SqlQuery bots(db, "SELECT idx FROM players WHERE is_bot = 1 ORDER BY idx");
        while (bots.next()) seeded.push_back(bots.integer(0));
        // Players who are not seeded, newest first, as idx grows with each new row; the player
        // being welcomed is left out.
        SqlQuery players(db, "SELECT idx FROM players WHERE is_bot = 0 AND idx <> ? ORDER BY idx DESC LIMIT ?",
                         {player, int64_t(kPlayerFriends)});
        while (players.next()) others.push_back(players.integer(0));
    }
    for (int64_t idx : seeded)
        if (!befriend(db, player, idx)) return false;
    for (int64_t idx : others)
        if (!befriend(db, player, idx)) return false;
    // The first two seeded friends sent a wand, the third asks for one.
    for (size_t i = 0; i < seeded.size() && i < 3; ++i) {
        // answered_at stays NULL, so these rows count in the new player's inbox.
        const char* kind = i < 2 ? "GIFT" : "ASK";
        if (!db.run("INSERT INTO gifts (kind, sender, receiver, sent_at) VALUES (?, ?, ?, ?)",
                    {std::string(kind), seeded[i], player, now}))
            return false;
    }
    return true;
}

}  // namespace gkserver
