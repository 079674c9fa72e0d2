/*
 * Handles the start, the unlock and the completion of one size of one jigsaw stage. Each handler
 * checks the request through jigsawOf, loads the player's PuzzleRecord or a new one, changes the
 * slot of that size and saves the record through ctx.store. Start and completion are refused until
 * the size is unlocked, so the unlock has to come first. The piece balance and the completed count
 * are changed on ctx.player itself.
 */
#include "server/commands/PuzzleCommands.h"

#include <algorithm>

#include "common/EpisodeLayout.h"
#include "common/RewardTable.h"
#include "server/CommandRouter.h"
#include "server/ReplyParts.h"
#include "server/rules/RecordMerge.h"

namespace gkserver {

namespace {

// The jigsaw stage and size (1..3) of the request; refuses (false) for anything else.
bool jigsawOf(CommandContext& ctx, int& stage, int& step) {
    const std::optional<int> number = ctx.number("stage");
    const std::optional<int> size = ctx.number("step");
    if (!number || !EpisodeLayout::isJigsawStage(*number)) return ctx.badRequest("stage");
    if (!size || *size < 1 || *size > 3) return ctx.badRequest("step");
    // Both outputs are written only once both values have passed. Callers index the record with
    // step - 1, so the range check keeps that index at 0..2.
    stage = *number;
    step = *size;
    return true;
}

void addRecord(CommandContext& ctx, const PuzzleRecord& record) {
    rapidjson::Value shown = ReplyParts::puzzle(ctx, record);
    ctx.reply.setValue("stage", shown);
}

bool puzzleStart(CommandContext& ctx) {
    int stage = 0;
    int step = 0;
    if (!jigsawOf(ctx, stage, step)) return false;
    PuzzleRecord record = ctx.store.puzzleOrNew(ctx.player.idx, stage);
    if (!record.unlocked[step - 1]) return ctx.refuse("This jigsaw is not unlocked yet.");
    ++record.plays[step - 1];
    return ctx.store.savePuzzle(ctx.player.idx, record);
}

bool puzzleUnlock(CommandContext& ctx) {
    int stage = 0;
    int step = 0;
    if (!jigsawOf(ctx, stage, step)) return false;
    PuzzleRecord record = ctx.store.puzzleOrNew(ctx.player.idx, stage);
    // A size unlocked before skips the charge and the save but still answers with the record and
    // the balance, so a repeated request succeeds. With 30 pieces and a cost of 25, the first
    // request leaves 5 and the second leaves them at 5.
    if (!record.unlocked[step - 1]) {
        const int cost = RewardTable::jigsawUnlockCost(step);
        if (ctx.player.piece < cost) {
            ctx.reply.set("piece", ctx.player.piece);
            return ctx.refuse("Not enough pieces.");
        }
        ctx.player.piece -= cost;
        record.unlocked[step - 1] = true;
        if (!ctx.store.savePuzzle(ctx.player.idx, record)) return false;
    }
    addRecord(ctx, record);
    ctx.reply.set("piece", ctx.player.piece);
    return true;
}

bool puzzleCompleted(CommandContext& ctx) {
    int stage = 0;
    int step = 0;
    if (!jigsawOf(ctx, stage, step)) return false;
    PuzzleRecord record = ctx.store.puzzleOrNew(ctx.player.idx, stage);
    if (!record.unlocked[step - 1]) return ctx.refuse("This jigsaw is not unlocked yet.");
    // A missing, zero or negative playtime becomes 1, so the merge never receives a time below 1.
    const int playtime = std::max(ctx.number("playtime").value_or(1), 1);
    record.times[step - 1] = RecordMerge::bestTime(record.times[step - 1], playtime);
    if (!ctx.store.savePuzzle(ctx.player.idx, record)) return false;
    // Counted from the store instead of raised by one, so it has to follow the save.
    ctx.player.puzzle = ctx.store.completedSizes(ctx.player.idx);
    addRecord(ctx, record);
    return true;
}

}  // namespace

void PuzzleCommands::addTo(CommandRouter& router) {
    router.add("puzzle/postPuzzleStart", Access::Session, puzzleStart);
    router.add("puzzle/postPuzzleUnlock", Access::Session, puzzleUnlock);
    router.add("puzzle/postPuzzleCompleted", Access::Session, puzzleCompleted);
}

}  // namespace gkserver
