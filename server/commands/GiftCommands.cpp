/*
 * Keeps wands and asks between friends as rows of one gifts table, where kind tells a GIFT from an
 * ASK and a null answered_at marks a row as open. Sending and asking insert rows; claiming a wand,
 * or sending one to a friend who asked, fills in answered_at. Rows are not deleted here, so they
 * also serve the once-a-day check. Friends named in a request pass through namedFriends first, and
 * claimed wands reach the player through WandRules::give once their rows are closed.
 */
#include "server/commands/GiftCommands.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/ReplyParts.h"
#include "server/ServerClock.h"
#include "server/WholeNumber.h"
#include "server/rules/WandRules.h"

namespace gkserver {

namespace {

// The most friends one bulk request names (the game's grids hold 50).
constexpr size_t kMostNamed = 100;

// 0 stands for "no player": "12" gives 12, while "", "-3", "0" and "12x" give 0.
int64_t indexOf(const std::string& text) {
    int64_t idx = 0;
    return readWholeNumber(text, idx) && idx > 0 ? idx : 0;
}

// The friends a request names by index ("friendidx", or the ","-joined "friendsidx"), each once.
std::vector<int64_t> namedFriends(CommandContext& ctx, const std::string& text) {
    // For "5,x,5,9" with 5 and 9 as friends the result is 5, 9 in the order of the request.
    // Unreadable pieces, repeats and strangers are dropped without an error, and the limit counts
    // the friends kept, not the pieces read.
    std::vector<int64_t> friends;
    std::set<int64_t> seen;
    size_t from = 0;
    while (from <= text.size() && friends.size() < kMostNamed) {
        const size_t comma = text.find(',', from);
        const int64_t idx =
            indexOf(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // The index is marked as seen before the friendship is looked up, so a repeated stranger
        // costs one query.
        if (idx != 0 && seen.insert(idx).second && ctx.store.isFriend(ctx.player.idx, idx))
            friends.push_back(idx);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return friends;
}

// Counts rows since midnight UTC whether answered or not, so a wand the friend has already claimed
// still uses up the day.
bool sentToday(CommandContext& ctx, const char* kind, int64_t to) {
    return ctx.db.value(
               "SELECT COUNT(*) FROM gifts WHERE kind = ? AND sender = ? AND receiver = ? AND sent_at >= ?",
               {std::string(kind), ctx.player.idx, to, ServerClock::startOfDay(ctx.now)}) > 0;
}

bool isSeeded(CommandContext& ctx, int64_t idx) {
    return ctx.db.value("SELECT is_bot FROM players WHERE idx = ?", {idx}) == 1;
}

// One wand to a friend, once a day; it answers the friend's open ask. False when not sent.
bool sendOne(CommandContext& ctx, int64_t to) {
    if (sentToday(ctx, "GIFT", to)) return false;
    ctx.db.run("INSERT INTO gifts (kind, sender, receiver, sent_at) VALUES ('GIFT', ?, ?, ?)",
               {ctx.player.idx, to, ctx.now});
    // The ask runs the other way from the wand: its sender is the friend and its receiver this
    // player. All open asks from that friend are closed by the one wand.
    ctx.db.run(
        "UPDATE gifts SET answered_at = ? WHERE kind = 'ASK' AND sender = ? AND receiver = ? AND answered_at "
        "IS NULL",
        {ctx.now, to, ctx.player.idx});
    return true;
}

// The oldest unclaimed wands from a friend, at most `count` of them; how many were claimed.
int claimFrom(CommandContext& ctx, int64_t from, int count) {
    // The ids are collected and the query is closed before the updates, because they change
    // answered_at, the very column the query selects by.
    std::vector<int64_t> ids;
    {
        SqlQuery open(
            ctx.db,
            "SELECT id FROM gifts WHERE kind = 'GIFT' AND sender = ? AND receiver = ? AND answered_at IS NULL"
            " ORDER BY id LIMIT ?",
            {from, ctx.player.idx, int64_t(count)});
        while (open.next()) ids.push_back(open.integer(0));
    }
    for (int64_t id : ids) ctx.db.run("UPDATE gifts SET answered_at = ? WHERE id = ?", {ctx.now, id});
    return static_cast<int>(ids.size());
}

bool sendGift(CommandContext& ctx) {
    const std::vector<int64_t> named = namedFriends(ctx, ctx.text("friendidx"));
    if (named.empty()) return ctx.badRequest("friendidx");
    // Just the first friend counts here, even if the text names several: "7,9" sends to 7 when
    // both are friends.
    if (!sendOne(ctx, named.front())) return ctx.refuse("A wand went to this friend today already.");
    ctx.reply.setText("friendidx", std::to_string(named.front()));
    ctx.reply.set("inboxcount", ReplyParts::inboxCount(ctx));
    return true;
}

// Friends who had a wand today are left out of the reply's list rather than failing the request,
// so the list can be shorter than the one asked for, or empty.
bool sendGiftAll(CommandContext& ctx) {
    std::string sent;
    for (int64_t to : namedFriends(ctx, ctx.text("friendsidx")))
        if (sendOne(ctx, to)) sent += (sent.empty() ? "" : ",") + std::to_string(to);
    ctx.reply.setText("friendid", sent);
    ctx.reply.set("inboxcount", ReplyParts::inboxCount(ctx));
    return true;
}

bool receiveGift(CommandContext& ctx) {
    const std::vector<int64_t> named = namedFriends(ctx, ctx.text("friendidx"));
    if (named.empty()) return ctx.badRequest("friendidx");
    // The claim comes before the wand is given, so a repeated request finds no open row and adds
    // nothing.
    if (claimFrom(ctx, named.front(), 1) == 0) {
        ctx.reply.set("brush", 0);
        return ctx.refuse("This wand was claimed already.");
    }
    WandRules::give(ctx.player, 1, ctx.now);
    ctx.reply.set("brush", 1);
    ctx.reply.set("inboxcount", ReplyParts::inboxCount(ctx));
    return true;
}

bool receiveGiftAll(CommandContext& ctx) {
    int claimed = 0;
    for (int64_t from : namedFriends(ctx, ctx.text("friendsidx")))
        claimed += claimFrom(ctx, from, kMostNamed);
    WandRules::give(ctx.player, claimed, ctx.now);
    ctx.reply.set("giftcount", claimed);
    ctx.reply.set("inboxcount", ReplyParts::inboxCount(ctx));
    return true;
}

bool askForGift(CommandContext& ctx) {
    for (int64_t to : namedFriends(ctx, ctx.text("friendsidx"))) {
        if (sentToday(ctx, "ASK", to)) continue;
        // A seeded friend's ask is stored as answered already, so it never shows as open but still
        // counts for sentToday. The wand sent back is left open, for the player to claim like any
        // other.
        if (isSeeded(ctx, to)) {
            ctx.db.run(
                "INSERT INTO gifts (kind, sender, receiver, sent_at, answered_at) VALUES ('ASK', ?, ?, ?, ?)",
                {ctx.player.idx, to, ctx.now, ctx.now});
            ctx.db.run("INSERT INTO gifts (kind, sender, receiver, sent_at) VALUES ('GIFT', ?, ?, ?)",
                       {to, ctx.player.idx, ctx.now});
        } else {
            ctx.db.run("INSERT INTO gifts (kind, sender, receiver, sent_at) VALUES ('ASK', ?, ?, ?)",
                       {ctx.player.idx, to, ctx.now});
        }
    }
    return true;
}

bool userGift(CommandContext& ctx) {
    auto& allocator = ctx.reply.allocator();
    const std::pair<const char*, const char*> lists[] = {{"ASK", "requestlist"}, {"GIFT", "giftlist"}};
    for (const auto& [kind, name] : lists) {
        SqlQuery open(
            ctx.db,
            "SELECT sender FROM gifts WHERE kind = ? AND receiver = ? AND answered_at IS NULL ORDER BY id",
            {std::string(kind), ctx.player.idx});
        rapidjson::Value list(rapidjson::kArrayType);
        while (open.next()) {
            rapidjson::Value entry(rapidjson::kObjectType);
            // The sender's index goes under a different key in each list. Comparing as std::string
            // compares the letters, not the pointers.
            const char* key = std::string(kind) == "ASK" ? "useridx" : "friendidx";
            entry.AddMember(rapidjson::StringRef(key), ctx.reply.text(std::to_string(open.integer(0))),
                            allocator);
            list.PushBack(entry, allocator);
        }
        ctx.reply.setValue(name, list);
    }
    ctx.reply.set("inboxcount", ReplyParts::inboxCount(ctx));
    return true;
}

}  // namespace

// These handlers use ctx.player without loading it themselves, unlike the sign-in commands, which
// are open and load it first.
void GiftCommands::addTo(CommandRouter& router) {
    router.add("gift/postSendGift", Access::Session, sendGift);
    router.add("gift/postSendGiftAll", Access::Session, sendGiftAll);
    router.add("gift/postReceiveGift", Access::Session, receiveGift);
    router.add("gift/postReceiveGiftAll", Access::Session, receiveGiftAll);
    router.add("gift/postAskForGift", Access::Session, askForGift);
    router.add("gift/getUserGift", Access::Session, userGift);
}

}  // namespace gkserver
