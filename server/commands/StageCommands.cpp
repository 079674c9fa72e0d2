/*
 * Takes a stage from its start through its steps to a clear or a failure, and also serves the
 * stage's ranking and the use of items. stageStart spends a wand, counts the play and inserts a
 * row into plays, whose playidx later requests carry. playState reads that row to tell a running
 * play from a finished or unknown one. A clear and a failure both mark a running play completed,
 * so it pays its rewards at most once. Stage records are saved through ctx.store, while wands,
 * pieces and items change on ctx.player.
 */
#include "server/commands/StageCommands.h"

#include <algorithm>
#include <string>

#include "common/EpisodeLayout.h"
#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/ReplyParts.h"
#include "server/Secrets.h"
#include "server/rules/ProgressRules.h"
#include "server/rules/RecordMerge.h"
#include "server/rules/WandRules.h"

namespace gkserver {

namespace {

// The stage parameter of a stage the player has reached; refuses (false) otherwise.
bool openStage(CommandContext& ctx, int& stage) {
    const std::optional<int> number = ctx.number("stage");
    if (!number || !ProgressRules::isStage(*number)) return ctx.badRequest("stage");
    if (!ProgressRules::isStageOpen(ctx.player.bestStage, *number))
        return ctx.refuse("This stage is not open yet.");
    stage = *number;
    return true;
}

// Step 1..4 of the parameter; any other value is step 1, as the game's own store counts it.
int stepOf(CommandContext& ctx) {
    const int step = ctx.number("step").value_or(1);
    return step >= 1 && step <= 4 ? step : 1;
}

// Creates a play and returns its id. The insert leaves completed to the column's default, which
// has to read as 0 for playState to report the play as running.
std::string newPlay(CommandContext& ctx, int stage) {
    const std::string playIdx = Secrets::randomHex(8);
    ctx.db.run("INSERT INTO plays (playidx, player, stage, started_at) VALUES (?, ?, ?, ?)",
               {playIdx, ctx.player.idx, int64_t(stage), ctx.now});
    return playIdx;
}

// 1 for a play of this player and stage still running, 2 for one already reported cleared, 0 for
// no such play.
int playState(CommandContext& ctx, const std::string& playIdx, int stage) {
    if (playIdx.empty()) return 0;
    // Player and stage have to match along with the id, so an id from another player or another
    // stage counts as no play.
    SqlQuery play(ctx.db, "SELECT completed FROM plays WHERE playidx = ? AND player = ? AND stage = ?",
                  {playIdx, ctx.player.idx, int64_t(stage)});
    if (!play.next()) return 0;
    return play.integer(0) != 0 ? 2 : 1;
}

// The keys play1count to play4count stand for plays[0] to plays[3]. Each key is built in a
// temporary string, so it is copied with the allocator to outlive the statement.
void addRecord(CommandContext& ctx, const StageRecord& record) {
    rapidjson::Value played(rapidjson::kObjectType);
    auto& allocator = ctx.reply.allocator();
    for (int i = 0; i < 4; ++i)
        played.AddMember(rapidjson::Value(("play" + std::to_string(i + 1) + "count").c_str(), allocator),
                         rapidjson::Value(record.plays[i]), allocator);
    played.AddMember("star", record.star, allocator);
    played.AddMember("playtime", record.playtime, allocator);
    ctx.reply.setValue("stage", played);
}

// Checks only that the stage exists and not that it is open, so the ranking of a stage the player
// has not reached can be read.
bool stageInfo(CommandContext& ctx) {
    const std::optional<int> stage = ctx.number("stage");
    if (!stage || !ProgressRules::isStage(*stage)) return ctx.badRequest("stage");
    ReplyParts::stageRanking(ctx, *stage);
    return true;
}

bool stageStart(CommandContext& ctx) {
    int stage = 0;
    if (!openStage(ctx, stage)) return false;
    // The wand is spent after the stage check, so a closed stage costs nothing, and before the
    // count, so a refusal for want of a wand leaves the record as it was.
    if (!WandRules::spend(ctx.player, ctx.now)) return ctx.refuse("No wand left.");
    StageRecord record = ctx.store.stageOrNew(ctx.player.idx, stage);
    ++record.plays[stepOf(ctx) - 1];
    if (!ctx.store.saveStage(ctx.player.idx, record)) return false;
    addRecord(ctx, record);
    ctx.reply.setText("playidx", newPlay(ctx, stage));
    ReplyParts::items(ctx);
    return true;
}

bool stageUpdate(CommandContext& ctx) {
    int stage = 0;
    if (!openStage(ctx, stage)) return false;
    // This is the step just finished, and its number is also the array index of the next one. Step
    // 2 raises plays[2], the count of step 3; step 4 has none after it and raises plays[0], the
    // count of step 1.
    const int step = stepOf(ctx);
    StageRecord record = ctx.store.stageOrNew(ctx.player.idx, stage);
    // The next step starts: steps 1..3 count the one after them, as the game's store does.
    ++record.plays[step < 4 ? step : 0];
    if (!ctx.store.saveStage(ctx.player.idx, record)) return false;
    const std::string given = ctx.text("playidx");
    // A running play keeps its id. With an empty, unknown or finished one a new play is created,
    // so the rest of the stage has an id whose clear can be rewarded.
    ctx.reply.setText("playidx", playState(ctx, given, stage) == 1 ? given : newPlay(ctx, stage));
    return true;
}

bool stageCompleted(CommandContext& ctx) {
    int stage = 0;
    if (!openStage(ctx, stage)) return false;
    const std::string playIdx = ctx.text("playidx");
    // Only a running play brings the wand back and the pieces: a report sent again, or one
    // without a play, records the clear and nothing more.
    const bool rewarded = playState(ctx, playIdx, stage) == 1;
    StageRecord record = ctx.store.stageOrNew(ctx.player.idx, stage);
    // Has to be read before star becomes 3 on the next line, or no clear would count as the first.
    const bool firstClear = record.star == 0;
    record.star = 3;
    // A missing or negative playtime goes into the merge as 0.
    record.playtime = RecordMerge::bestTime(record.playtime, std::max(ctx.number("playtime").value_or(0), 0));
    if (!ctx.store.saveStage(ctx.player.idx, record)) return false;
    // Clearing stage 5 again with a best stage of 12 leaves it at 12.
    ctx.player.bestStage = std::max(ctx.player.bestStage, stage);
    const int episode = EpisodeLayout::episodeOf(stage);
    // True only for the first clear of an episode's last stage, so replaying that stage neither
    // opens the next episode again nor reports the episode as completed.
    const bool episodeCompleted = firstClear && stage == EpisodeLayout::lastStage(episode);
    if (episodeCompleted) ctx.store.openEpisode(ctx.player.idx, episode + 1);
    if (rewarded) {
        // The piece number of the request is not added as sent: clearPieces derives the grant from
        // it, the stage and whether this is the first clear.
        ctx.player.piece += ProgressRules::clearPieces(stage, ctx.number("piece").value_or(0), firstClear);
        // No wand is given back while the player's wands are unlimited.
        if (!WandRules::unlimited(ctx.player, ctx.now)) WandRules::give(ctx.player, 1, ctx.now);
        // From here on playState returns 2 for this id, which leaves rewarded false when the same
        // clear is reported again.
        ctx.db.run("UPDATE plays SET completed = 1 WHERE playidx = ?", {playIdx});
    }
    ctx.reply.set("episode_completed", episodeCompleted ? 1 : 0);
    ReplyParts::stageRanking(ctx, stage);
    return true;
}

bool stageFailed(CommandContext& ctx) {
    int stage = 0;
    if (!openStage(ctx, stage)) return false;
    const std::string playIdx = ctx.text("playidx");
    // A failed play is closed with the same mark as a cleared one. A clear reported later under
    // this id is still recorded, but brings no wand and no pieces.
    if (playState(ctx, playIdx, stage) == 1)
        ctx.db.run("UPDATE plays SET completed = 1 WHERE playidx = ?", {playIdx});
    ReplyParts::stageRanking(ctx, stage);
    return true;
}

bool useItem(CommandContext& ctx) {
    const std::optional<int> item = ctx.number("item");
    if (!item || !PlayerState::isItem(*item)) return ctx.badRequest("item");
    // Item 10 here reports the extra marbles bought in the stage; the purchase itself was charged.
    if (*item != PlayerState::kPieceItem) {
        ItemSlot& slot = ctx.player.items[*item];
        // Keeps the count from going below 0. The refusal carries the items too, so the game
        // learns the counts the server holds.
        if (slot.count <= 0) {
            ReplyParts::items(ctx);
            return ctx.refuse("No such item left.");
        }
        --slot.count;
    }
    ReplyParts::items(ctx);
    return true;
}

}  // namespace

void StageCommands::addTo(CommandRouter& router) {
    router.add("stage/getStageInfo", Access::Session, stageInfo);
    router.add("stage/postStageStart", Access::Session, stageStart);
    router.add("stage/postStageUpdate", Access::Session, stageUpdate);
    router.add("stage/postStageCompleted", Access::Session, stageCompleted);
    router.add("stage/postStageFailed", Access::Session, stageFailed);
    router.add("stage/postStageUseItem", Access::Session, useItem);
}

}  // namespace gkserver
