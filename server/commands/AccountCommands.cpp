#include "server/commands/AccountCommands.h"

#include <string>

#include "server/CommandRouter.h"
#include "server/ReplyParts.h"
#include "server/Secrets.h"
#include "server/SeedWorld.h"

namespace gkserver {

namespace {

constexpr int64_t kWelcomeBackAfter = 7 * 86400;
constexpr size_t kLongestId = 128;

// Ids the server keeps and hands back: printable, without spaces, not too long.
bool isSoundId(const std::string& id) {
    if (id.empty() || id.size() > kLongestId) return false;
    for (unsigned char c : id)
        if (c <= ' ' || c >= 127) return false;
    return true;
}

// Social-network ids must not pass for the server's own ids of players without one.
bool isSocialId(const std::string& id) {
    return isSoundId(id) && id.rfind("G_", 0) != 0;
}

std::string startSession(CommandContext& ctx) {
    const std::string session = Secrets::randomHex(16);
    if (!ctx.store.addSession(Secrets::digest(session), ctx.player.idx, ctx.now + ctx.sessionSeconds))
        return "";
    return session;
}

// The account signing in: false when the request names none the server can take.
bool findPlayer(CommandContext& ctx, bool& created) {
    const std::string deviceId = ctx.text("deviceid");
    const bool guest = ctx.text("isguest") != "0";
    const std::string socialId = ctx.text("playerid");
    if (!isSoundId(deviceId)) return ctx.fail(Reply::kSignInRefused, "This device cannot sign in.");
    if (!guest && (ctx.text("accesstoken").empty() || !isSocialId(socialId)))
        return ctx.fail(Reply::kSignInRefused,
                        "The social network sign-in was not accepted. Please sign in again.");
    const std::string deviceIdentity = "device:" + deviceId;
    const std::string identity = guest ? deviceIdentity : "social:" + socialId;
    int64_t idx = ctx.store.findIdentity(identity);
    if (idx == 0 && !guest) {
        // The phone's guest progress goes with the player into the new social-network account.
        idx = ctx.store.findIdentity(deviceIdentity);
        if (idx != 0 && !ctx.store.attachIdentity(idx, identity, socialId)) return false;
    }
    created = idx == 0;
    if (created) idx = ctx.store.create(identity, deviceId, guest ? "" : socialId, ctx.now);
    if (idx == 0 || (created && !SeedWorld::welcome(ctx.db, idx, ctx.now))) return false;
    if (!ctx.store.setDevice(idx, deviceId) || !ctx.store.load(idx, ctx.player)) return false;
    ctx.hasPlayer = true;
    return true;
}

bool connect(CommandContext& ctx) {
    bool created = false;
    if (!findPlayer(ctx, created)) return false;
    PlayerState& player = ctx.player;
    if (!created && player.lastSeen > 0 && ctx.now - player.lastSeen >= kWelcomeBackAfter)
        player.welcomeBack = true;
    player.lastSeen = ctx.now;
    const std::string userKey = Secrets::randomHex(16);
    const std::string session = startSession(ctx);
    if (session.empty() || !ctx.store.setUserKeyHash(player.idx, Secrets::digest(userKey))) return false;
    ctx.reply.setText("useridx", std::to_string(player.idx));
    ctx.reply.setText("userkey", userKey);
    ctx.reply.setText("userid", player.userId);
    ctx.reply.setText("isnewuser", created ? "1" : "0");
    ctx.reply.setText("sessionkey", session);
    ReplyParts::stages(ctx, true);
    return true;
}

bool login(CommandContext& ctx) {
    // A key that no longer fits (the account signed in elsewhere since) sends the game back to its
    // sign-in, which hands out a new one.
    const int64_t idx = ctx.store.userKeyOwner(ctx.text("userid"), ctx.text("userkey"));
    if (idx == 0 || !ctx.store.load(idx, ctx.player)) return ctx.badRequest("sign in again");
    ctx.hasPlayer = true;
    ctx.player.lastSeen = ctx.now;
    const std::string session = startSession(ctx);
    if (session.empty()) return false;
    ctx.reply.setText("sessionkey", session);
    return true;
}

}  // namespace

void AccountCommands::addTo(CommandRouter& router) {
    router.add("mobile/connect", Access::Open, connect);
    router.add("login", Access::Open, login);
}

}  // namespace gkserver
