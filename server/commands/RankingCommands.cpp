/*
 * Answers a ranking request with one of four boards, chosen by type (world or friends) and
 * category (best stage or jigsaw count). The matching query is run with the row limit, and each
 * row is ranked by its position in the result. A world board that lacks the player gets one more
 * row, with a place counted by a separate query. Nothing is written to the database or to the
 * player.
 */
#include "server/commands/RankingCommands.h"

#include <string>

#include "server/CommandRouter.h"
#include "server/Database.h"

namespace gkserver {

namespace {

// Index 0 is the best-stage board and index 1 the jigsaw board, in all three query tables. Equal
// amounts are ordered by the lower idx, and kWorldPlace has to break ties the same way, or the
// extra row's place would disagree with the list.
const char* const kWorld[2] = {
    "SELECT user_id, best_stage, name, idx FROM players ORDER BY best_stage DESC, idx LIMIT ?",
    "SELECT user_id, puzzle, name, idx FROM players ORDER BY puzzle DESC, idx LIMIT ?",
};
// The player's idx is bound twice: once to put the player on the board, once to find the friends.
const char* const kFriends[2] = {
    "SELECT user_id, best_stage, name, idx FROM players WHERE idx = ? OR idx IN"
    " (SELECT friend FROM friends WHERE player = ?) ORDER BY best_stage DESC, idx LIMIT ?",
    "SELECT user_id, puzzle, name, idx FROM players WHERE idx = ? OR idx IN"
    " (SELECT friend FROM friends WHERE player = ?) ORDER BY puzzle DESC, idx LIMIT ?",
};
// The player's place on the world board: one more than those ahead of them.
const char* const kWorldPlace[2] = {
    "SELECT COUNT(*) + 1 FROM players WHERE best_stage > ?1 OR (best_stage = ?1 AND idx < ?2)",
    "SELECT COUNT(*) + 1 FROM players WHERE puzzle > ?1 OR (puzzle = ?1 AND idx < ?2)",
};

void addRow(CommandContext& ctx, rapidjson::Value& list, const std::string& userId, int amount,
            const std::string& name, int rank) {
    auto& allocator = ctx.reply.allocator();
    rapidjson::Value row(rapidjson::kObjectType);
    row.AddMember("userid", ctx.reply.text(userId), allocator);
    row.AddMember("amount", amount, allocator);
    row.AddMember("name", ctx.reply.text(name), allocator);
    row.AddMember("rank", rank, allocator);
    list.PushBack(row, allocator);
}

bool ranking(CommandContext& ctx) {
    const std::optional<int> type = ctx.number("type");
    const std::optional<int> category = ctx.number("category");
    if (!type || (*type != 1 && *type != 2)) return ctx.badRequest("type");
    if (!category || (*category != 1 && *category != 2)) return ctx.badRequest("category");
    const int board = *category - 1;
    const bool world = *type == 1;
    SqlQuery rows = world ? SqlQuery(ctx.db, kWorld[board], {int64_t(RankingCommands::kRows)})
                          : SqlQuery(ctx.db, kFriends[board],
                                     {ctx.player.idx, ctx.player.idx, int64_t(RankingCommands::kRows)});
    rapidjson::Value list(rapidjson::kArrayType);
    int rank = 0;
    bool ownShown = false;
    while (rows.next()) {
        addRow(ctx, list, rows.text(0), rows.number(1), rows.text(2), ++rank);
        // Matched by idx, since names may be the same for several players.
        ownShown = ownShown || rows.integer(3) == ctx.player.idx;
    }
    // The extra row can make the world list 51 rows long. If 59 players are ahead, by amount or by
    // a lower idx at the same amount, the place is 60. A friends' board gets no such row, even
    // when the limit cuts the player off.
    if (world && !ownShown) {
        const int amount = board == 0 ? ctx.player.bestStage : ctx.player.puzzle;
        const int place = static_cast<int>(ctx.db.value(kWorldPlace[board], {int64_t(amount), ctx.player.idx}));
        addRow(ctx, list, ctx.player.userId, amount, ctx.player.name, place);
    }
    ctx.reply.setValue("ranklist", list);
    return true;
}

}  // namespace

void RankingCommands::addTo(CommandRouter& router) {
    router.add("getRanking", Access::Session, ranking);
}

}  // namespace gkserver
