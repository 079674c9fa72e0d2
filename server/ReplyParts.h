#pragma once

#include <rapidjson/document.h>

#include <cstdint>

#include "common/EpisodeLayout.h"
#include "server/PlayerState.h"
#include "server/PuzzleRecord.h"

namespace gkserver {

struct CommandContext;

// The pieces of the player's state that several replies carry, in the form the game reads them.
class ReplyParts {
public:
    // {"U1": 0/1, "I1": count, ... "U10", "I10"}.
    static void items(CommandContext& ctx);
    // Every stage record, with full keys ("stage", "star", ...) or the sign-in's short keys "A".."D".
    static void stages(CommandContext& ctx, bool shortKeys, int firstStage = 1,
                       int lastStage = EpisodeLayout::kStageCount);
    static void puzzles(CommandContext& ctx);
    static rapidjson::Value puzzle(CommandContext& ctx, const PuzzleRecord& record);
    static void episodes(CommandContext& ctx);
    // {"episode", "status", "starcount", "totaltimes", "laststage"} from the episode's records.
    static rapidjson::Value episode(CommandContext& ctx, int episode, bool open);
    // {"A": index, "B": social id, "C": name, "D": best stage, "E": jigsaw sizes, "F": episode, ...}.
    static void friends(CommandContext& ctx);
    // The counters of a partial state ("getUserInfo" and the replies the game merges like it).
    static void counters(CommandContext& ctx);
    static void buyCoin(CommandContext& ctx);
    static void payments(CommandContext& ctx);
    // "nogiftfriends" and "noaskfriends": "[index]" of each friend sent a wand or asked today.
    static void friendMarks(CommandContext& ctx);
    // Wands asked for and sent to the player that wait for an answer.
    static int inboxCount(CommandContext& ctx);
    // The offer running now, when there is one.
    static void offer(CommandContext& ctx);
    // The friends' and the player's clear times of a stage, fastest first, as the stage cards show
    // them: [{"A": index, "B": stars, "C": seconds}].
    static void stageRanking(CommandContext& ctx, int stage);
    // The day of the seven-day card due today, 0 when today's stamp is claimed.
    static int dueDailyDay(CommandContext& ctx);
    static void adminGiftList(CommandContext& ctx);
};

}  // namespace gkserver
