#pragma once

#include <cstdint>

namespace gkserver {

class Database;

// What a new install finds on the server: a few seeded friends with progress of their own (so the
// drawer's rankings have rows and the stage cards a ranking), two operator gifts, and for each new
// player the seeded friends as friends, two wands sent by them and one asked for, so the inbox has
// content. Real players on the same server become friends of each other too.
class SeedWorld {
public:
    static constexpr int kSeededFriends = 6;
    // Friends a new player gets among the players already there, newest first.
    static constexpr int kPlayerFriends = 50;

    // The seeded friends and operator gifts (a schema step).
    static bool plant(Database& db, int64_t now);
    // The new player's friends and first inbox.
    static bool welcome(Database& db, int64_t player, int64_t now);
};

}  // namespace gkserver
