/*
 * Registers the commands and runs each request as one transaction. `answer` looks the command up,
 * signs the player in, runs the command, saves the player and commits; a failure at any step after
 * the transaction has begun rolls everything back. The context carries the player and the reply
 * between these steps.
 */
#include "server/CommandRouter.h"

#include "server/Database.h"
#include "server/Secrets.h"
#include "server/commands/AccountCommands.h"
#include "server/commands/GiftCommands.h"
#include "server/commands/PaymentCommands.h"
#include "server/commands/PuzzleCommands.h"
#include "server/commands/RankingCommands.h"
#include "server/commands/RewardCommands.h"
#include "server/commands/StageCommands.h"
#include "server/commands/StateCommands.h"
#include "server/commands/SyncCommand.h"

namespace gkserver {

CommandRouter::CommandRouter() {
    AccountCommands::addTo(*this);
    SyncCommand::addTo(*this);
    StateCommands::addTo(*this);
    StageCommands::addTo(*this);
    PuzzleCommands::addTo(*this);
    GiftCommands::addTo(*this);
    RankingCommands::addTo(*this);
    RewardCommands::addTo(*this);
    PaymentCommands::addTo(*this);
}

void CommandRouter::add(const std::string& cmd, Access access, Command command) {
    // Adding a name again replaces its earlier entry.
    commands_[cmd] = {access, command};
}

bool CommandRouter::signIn(Access access, CommandContext& ctx) {
    if (access == Access::Open) return true;
    int64_t idx = 0;
    if (access == Access::UserKey) idx = ctx.store.userKeyOwner(ctx.text("userid"), ctx.text("userkey"));
    const std::string session = ctx.text("sessionkey");
    // Index 0 means no player yet, so a user key that matched nobody still falls back to the
    // session.
    if (idx == 0 && !session.empty()) idx = ctx.store.sessionPlayer(Secrets::digest(session), ctx.now);
    if (idx == 0 || !ctx.store.load(idx, ctx.player))
        return ctx.fail(Reply::kSessionExpired, "session expired");
    ctx.hasPlayer = true;
    // Changed only in memory here; it is stored by the save after the command, so a refused
    // command does not move it.
    ctx.player.lastSeen = ctx.now;
    return true;
}

Reply CommandRouter::answer(const RequestParams& params, Database& db, int64_t now,
                            int64_t sessionSeconds) const {
    CommandContext ctx(params, db, now, sessionSeconds);
    const auto entry = commands_.find(params.cmd());
    if (entry == commands_.end()) {
        ctx.badRequest("unknown command");
        return std::move(ctx.reply);
    }
    if (!db.begin()) {
        ctx.fail(Reply::kServerError, "server busy");
        return std::move(ctx.reply);
    }
    // A failed sign-in stops here and the command does not run.
    bool done = signIn(entry->second.access, ctx) && entry->second.command(ctx);
    if (done && ctx.hasPlayer && !ctx.store.save(ctx.player))
        done = ctx.fail(Reply::kServerError, "not stored");
    // Both must hold: a command that returns true but has set another status is rolled back as
    // well.
    if (done && ctx.reply.status() == Reply::kSuccess) {
        if (!db.commit()) {
            db.rollback();
            // A fresh reply, because the context's one already holds the answer of a command whose
            // changes were not kept.
            Reply failed;
            failed.refuse(Reply::kServerError, "not stored");
            return failed;
        }
    } else {
        db.rollback();
        // A command that ended without saying why failed in the store.
        if (ctx.reply.status() == Reply::kSuccess) ctx.fail(Reply::kServerError, "not stored");
    }
    return std::move(ctx.reply);
}

}  // namespace gkserver
