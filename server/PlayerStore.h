#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/EpisodeLayout.h"
#include "server/PlayerCard.h"
#include "server/PlayerState.h"
#include "server/PuzzleRecord.h"
#include "server/StageRecord.h"

namespace gkserver {

class Database;

// Reads and writes the players' rows and records. The commands call it inside their transaction;
// it never commits by itself.
class PlayerStore {
public:
    explicit PlayerStore(Database& db) : db_(db) {}

    // Identities: "device:<id>" for a guest's phone, "social:<id>" for a social-network account.
    int64_t findIdentity(const std::string& identity);
    int64_t findUserId(const std::string& userId);
    // A new player with the server's starting counters, episode 1 open; 0 when it cannot be made.
    int64_t create(const std::string& identity, const std::string& deviceId, const std::string& socialUserId,
                   int64_t now);
    bool attachIdentity(int64_t idx, const std::string& identity, const std::string& userId);
    bool setDevice(int64_t idx, const std::string& deviceId);
    std::string userKeyHash(int64_t idx);
    // The player whose user id and user key these are, or 0 when they do not fit.
    int64_t userKeyOwner(const std::string& userId, const std::string& key);
    bool setUserKeyHash(int64_t idx, const std::string& hash);

    bool load(int64_t idx, PlayerState& player);
    bool save(const PlayerState& player);

    bool stage(int64_t idx, int stage, StageRecord& record);
    // The record held, or a new empty one of the stage (not stored until saved).
    StageRecord stageOrNew(int64_t idx, int stage);
    bool saveStage(int64_t idx, const StageRecord& record);
    std::vector<StageRecord> stages(int64_t idx, int firstStage = 1,
                                    int lastStage = EpisodeLayout::kStageCount);

    bool puzzle(int64_t idx, int stage, PuzzleRecord& record);
    PuzzleRecord puzzleOrNew(int64_t idx, int stage);
    bool savePuzzle(int64_t idx, const PuzzleRecord& record);
    std::vector<PuzzleRecord> puzzles(int64_t idx);
    // Completed sizes over every jigsaw of the player.
    int completedSizes(int64_t idx);

    std::vector<int> episodes(int64_t idx);
    bool hasEpisode(int64_t idx, int episode);
    bool openEpisode(int64_t idx, int episode);

    std::vector<PlayerCard> friends(int64_t idx);
    bool isFriend(int64_t idx, int64_t other);
    bool card(int64_t idx, PlayerCard& card);

    bool addSession(const std::string& keyHash, int64_t idx, int64_t expiresAt);
    // The player of a live session, 0 when the key is unknown or has expired.
    int64_t sessionPlayer(const std::string& keyHash, int64_t now);
    // Every session of the player ends (all players' for 0).
    bool expireSessions(int64_t idx);

private:
    Database& db_;
};

}  // namespace gkserver
