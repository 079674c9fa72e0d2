/*
 * Merges a batch of offline play into the player's stored state. Stage and jigsaw rows are merged
 * first, then episodes are opened from the best stage that results, and last the item journal and
 * the brush count are applied. The last part is skipped when the digest of the request's texts
 * equals the one kept for the player in sync_marks. Records need no such guard because they are
 * merged by the record rules, while the journal holds sums that would count twice.
 */
#include "server/commands/SyncCommand.h"

#include <algorithm>
#include <string>

#include "common/EpisodeLayout.h"
#include "common/RewardTable.h"
#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/Secrets.h"
#include "server/rules/ProgressRules.h"
#include "server/rules/RecordMerge.h"
#include "server/rules/SyncText.h"
#include "server/rules/WandRules.h"

namespace gkserver {

namespace {

void mergeStages(CommandContext& ctx, const std::vector<StageRecord>& rows) {
    for (const StageRecord& row : rows) {
        // The record is read from the store for each row, so a second row for the same stage
        // merges with the result of the first.
        const StageRecord merged = RecordMerge::stage(ctx.store.stageOrNew(ctx.player.idx, row.stage), row);
        ctx.store.saveStage(ctx.player.idx, merged);
        // A merged record without a star was played but not cleared, so it does not raise the best
        // stage.
        if (merged.star > 0) ctx.player.bestStage = std::max(ctx.player.bestStage, merged.stage);
    }
}

void mergePuzzles(CommandContext& ctx, const std::vector<PuzzleRecord>& rows) {
    for (const PuzzleRecord& row : rows) {
        ctx.store.savePuzzle(ctx.player.idx,
                             RecordMerge::puzzle(ctx.store.puzzleOrNew(ctx.player.idx, row.stage), row));
    }
    // Counted once, after all rows are saved, so that it includes them.
    ctx.player.puzzle = ctx.store.completedSizes(ctx.player.idx);
}

// Episodes whose previous episode's last stage is cleared are open.
void openEpisodes(CommandContext& ctx) {
    // Starts at 2, as the first episode has none before it, and stops at the first closed one. It
    // relies on mergeStages having raised the best stage already.
    for (int episode = 2; episode <= EpisodeLayout::kEpisodeCount; ++episode) {
        if (!ProgressRules::isEpisodeOpen(ctx.player.bestStage, episode)) break;
        ctx.store.openEpisode(ctx.player.idx, episode);
    }
}

// Items unlocked offline get the unlock's gift (item 10's pieces come through its journal), then
// the uses come off; pieces change by item 10's journal. Nothing goes below 0.
void applyJournal(CommandContext& ctx, const std::array<ItemUse, 11>& uses) {
    // The array has 11 entries so that item numbers from 1 up index it directly; entry 0 is not
    // read here.
    PlayerState& player = ctx.player;
    for (int item = 1; item <= PlayerState::kPieceItem; ++item) {
        ItemSlot& slot = player.items[item];
        // The gift has to be added before the uses come off. With a count of 0, a gift of 2 and 1
        // use, 1 is left; in the other order the uses would stop at 0 and the item would end at 2.
        if (uses[item].unlocked && !slot.unlocked) {
            slot.unlocked = true;
            if (item != PlayerState::kPieceItem) slot.count += RewardTable::kUnlockedItemGift;
        }
        if (item == PlayerState::kPieceItem) {
            // The sum is added here but subtracted for other items: a negative sum lowers the
            // pieces, and a positive one lowers an item's count. With 40 pieces and a sum of -50
            // the result is 0.
            player.piece = static_cast<int>(std::max<int64_t>(int64_t(player.piece) + uses[item].sum, 0));
        } else {
            slot.count = std::max(slot.count - uses[item].sum, 0);
        }
    }
}

bool sync(CommandContext& ctx) {
    const std::string stageText = ctx.text("stagelist");
    const std::string puzzleText = ctx.text("puzzlelist");
    const std::string itemText = ctx.text("itemuse");
    std::array<ItemUse, 11> uses;
    // Parsed before anything is stored, so a refused item text leaves the records untouched.
    if (!SyncText::itemUse(itemText, uses)) return ctx.badRequest("itemuse");
    mergeStages(ctx, SyncText::stages(stageText));
    mergePuzzles(ctx, SyncText::puzzles(puzzleText));
    openEpisodes(ctx);
    // Covers everything the request can change, the brush count included. The line breaks mark
    // where one text ends and the next begins.
    const std::string digest =
        Secrets::digest(stageText + "\n" + puzzleText + "\n" + itemText + "\n" + ctx.text("brush"));
    SqlQuery last(ctx.db, "SELECT digest FROM sync_marks WHERE player = ?", {ctx.player.idx});
    // Only the last applied digest is kept per player, so a sync counts as resent only when no
    // different one was applied in between.
    const bool resent = last.next() && last.text(0) == digest;
    if (!resent) {
        applyJournal(ctx, uses);
        // The brush number replaces the wand count instead of adding to it; without one the wands
        // stay as they are.
        if (const std::optional<int> brush = ctx.number("brush"))
            WandRules::setCount(ctx.player, *brush, ctx.now);
        // The insert turns into an update when the player already has a mark, so there is one row
        // per player.
        if (!ctx.db.run("INSERT INTO sync_marks (player, digest, applied_at) VALUES (?, ?, ?)"
                        " ON CONFLICT (player) DO UPDATE SET digest = excluded.digest, applied_at = "
                        "excluded.applied_at",
                        {ctx.player.idx, digest, ctx.now}))
            return false;
    }
    ctx.reply.setText("useridx", std::to_string(ctx.player.idx));
    return true;
}

}  // namespace

void SyncCommand::addTo(CommandRouter& router) {
    router.add("mobile/sync", Access::UserKey, sync);
}

}  // namespace gkserver
