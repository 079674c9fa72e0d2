/*
 * Turns the player's state and rows of the database into members of the reply's JSON object. A
 * part typically builds its value with the reply's allocator and hands it over under a fixed key,
 * so running a part again replaces that member. puzzle() and episode() instead return one row,
 * which puzzles() and episodes() collect into lists. counters() gathers several parts and first
 * settles the wands, so what it reads fits ctx.now.
 */
#include "server/ReplyParts.h"

#include <algorithm>
#include <string>

#include "common/EpisodeLayout.h"
#include "server/CommandContext.h"
#include "server/Database.h"
#include "server/ServerClock.h"
#include "server/rules/OfferCalendar.h"
#include "server/rules/WandRules.h"

namespace gkserver {

namespace {

constexpr int kRankingRows = 50;

using Value = rapidjson::Value;

// Both add() and addText() copy the key into the reply's allocator, because callers pass the
// c_str() of temporary texts such as "U3" that are gone after the call.
void add(Value& object, const char* key, int64_t number, CommandContext& ctx) {
    object.AddMember(Value(key, ctx.reply.allocator()), Value(static_cast<int64_t>(number)),
                     ctx.reply.allocator());
}

void addText(Value& object, const char* key, const std::string& text, CommandContext& ctx) {
    object.AddMember(Value(key, ctx.reply.allocator()), ctx.reply.text(text), ctx.reply.allocator());
}

// Receivers 7 and 12 give "[7][12]", and no row today gives an empty text. DISTINCT keeps a
// receiver from being listed twice when several rows of the day name the same one.
std::string marks(CommandContext& ctx, const char* kind) {
    SqlQuery rows(ctx.db,
                  "SELECT DISTINCT receiver FROM gifts WHERE sender = ? AND kind = ? AND sent_at >= ? ORDER "
                  "BY receiver",
                  {ctx.player.idx, std::string(kind), ServerClock::startOfDay(ctx.now)});
    std::string text;
    while (rows.next()) text += "[" + std::to_string(rows.integer(0)) + "]";
    return text;
}

}  // namespace

void ReplyParts::items(CommandContext& ctx) {
    Value items(rapidjson::kObjectType);
    // Kinds count from 1 and index the array directly, so slot 0 is not sent.
    for (int kind = 1; kind <= 10; ++kind) {
        const ItemSlot& slot = ctx.player.items[kind];
        add(items, ("U" + std::to_string(kind)).c_str(), slot.unlocked ? 1 : 0, ctx);
        add(items, ("I" + std::to_string(kind)).c_str(), slot.count, ctx);
    }
    ctx.reply.setValue("items", items);
}

void ReplyParts::stages(CommandContext& ctx, bool shortKeys, int firstStage, int lastStage) {
    Value list(rapidjson::kArrayType);
    for (const StageRecord& record : ctx.store.stages(ctx.player.idx, firstStage, lastStage)) {
        Value row(rapidjson::kObjectType);
        // The short form leaves out the four play counts.
        if (shortKeys) {
            add(row, "A", record.stage, ctx);
            add(row, "B", record.star, ctx);
            add(row, "C", record.playtime, ctx);
            add(row, "D", record.collectionStatus, ctx);
        } else {
            add(row, "stage", record.stage, ctx);
            add(row, "star", record.star, ctx);
            add(row, "playtime", record.playtime, ctx);
            for (int i = 0; i < 4; ++i)
                add(row, ("play" + std::to_string(i + 1) + "count").c_str(), record.plays[i], ctx);
            add(row, "collectionstatus", record.collectionStatus, ctx);
        }
        list.PushBack(row, ctx.reply.allocator());
    }
    ctx.reply.setValue("stages", list);
}

Value ReplyParts::puzzle(CommandContext& ctx, const PuzzleRecord& record) {
    Value row(rapidjson::kObjectType);
    add(row, "stage", record.stage, ctx);
    for (int i = 0; i < 3; ++i) {
        const std::string size = std::to_string(i + 1);
        add(row, ("unlock" + size).c_str(), record.unlocked[i] ? 1 : 0, ctx);
        add(row, ("play" + size + "count").c_str(), record.plays[i], ctx);
        add(row, ("play" + size + "time").c_str(), record.times[i], ctx);
    }
    return row;
}

void ReplyParts::puzzles(CommandContext& ctx) {
    Value list(rapidjson::kArrayType);
    for (const PuzzleRecord& record : ctx.store.puzzles(ctx.player.idx))
        list.PushBack(puzzle(ctx, record), ctx.reply.allocator());
    ctx.reply.setValue("puzzles", list);
}

Value ReplyParts::episode(CommandContext& ctx, int episode, bool open) {
    int stars = 0;
    int64_t times = 0;
    int last = 0;
    for (const StageRecord& record : ctx.store.stages(ctx.player.idx, EpisodeLayout::firstStage(episode),
                                                      EpisodeLayout::lastStage(episode))) {
        stars += record.star;
        times += record.playtime;
        // The last starred record wins, so this is the highest starred stage only while the store
        // returns records in stage order. Stars 3, 2, 0 give a starcount of 5 and the second stage
        // as laststage; with no starred record it stays 0.
        if (record.star > 0) last = record.stage;
    }
    Value row(rapidjson::kObjectType);
    add(row, "episode", episode, ctx);
    add(row, "status", open ? 1 : 0, ctx);
    add(row, "starcount", stars, ctx);
    add(row, "totaltimes", times, ctx);
    add(row, "laststage", last, ctx);
    return row;
}

void ReplyParts::episodes(CommandContext& ctx) {
    Value list(rapidjson::kArrayType);
    for (int number : ctx.store.episodes(ctx.player.idx))
        list.PushBack(episode(ctx, number, true), ctx.reply.allocator());
    ctx.reply.setValue("episodes", list);
}

void ReplyParts::friends(CommandContext& ctx) {
    Value list(rapidjson::kArrayType);
    for (const PlayerCard& card : ctx.store.friends(ctx.player.idx)) {
        Value row(rapidjson::kObjectType);
        addText(row, "A", std::to_string(card.idx), ctx);
        addText(row, "B", card.userId, ctx);
        addText(row, "C", card.name, ctx);
        addText(row, "D", std::to_string(card.bestStage), ctx);
        addText(row, "E", std::to_string(card.puzzle), ctx);
        // The episode of the stage after the best one. At the last stage min() keeps the number
        // inside the layout.
        addText(row, "F",
                std::to_string(
                    EpisodeLayout::episodeOf(std::min(card.bestStage + 1, EpisodeLayout::kStageCount))),
                ctx);
        addText(row, "G", "0", ctx);
        addText(row, "H", card.bot ? "1" : "0", ctx);
        list.PushBack(row, ctx.reply.allocator());
    }
    ctx.reply.setValue("friends", list);
}

void ReplyParts::counters(CommandContext& ctx) {
    // Must come before the reads below: p refers to the same player, so it shows whatever settling
    // changed.
    WandRules::settle(ctx.player, ctx.now);
    const PlayerState& p = ctx.player;
    ctx.reply.set("coin", p.coin);
    ctx.reply.set("piece", p.piece);
    ctx.reply.set("stage", p.bestStage);
    ctx.reply.set("puzzle", p.puzzle);
    ctx.reply.set("brushmax", p.brushMax);
    // A stored type is sent as 0 once it no longer counts as unlimited at ctx.now.
    ctx.reply.set("membershiptype", WandRules::unlimited(p, ctx.now) ? p.membershipType : 0);
    ctx.reply.set("membershipleftseconds", WandRules::membershipLeftSeconds(p, ctx.now));
    ctx.reply.set("ratecount", p.rateCount);
    ctx.reply.set("inboxcount", inboxCount(ctx));
    items(ctx);
    buyCoin(ctx);
    payments(ctx);
}

void ReplyParts::buyCoin(CommandContext& ctx) {
    Value packs(rapidjson::kObjectType);
    // Array slot 0 is "coin1" and slot 5 is "coin6"; the numbers go out as texts.
    for (int pack = 0; pack < 6; ++pack)
        addText(packs, ("coin" + std::to_string(pack + 1)).c_str(), std::to_string(ctx.player.buyCoin[pack]),
                ctx);
    ctx.reply.setValue("buycoin", packs);
}

void ReplyParts::payments(CommandContext& ctx) {
    Value payment(rapidjson::kObjectType);
    add(payment, "totalpayment", ctx.player.totalPayment, ctx);
    addText(payment, "brushcount", std::to_string(ctx.player.brushCount), ctx);
    addText(payment, "onemorecount", std::to_string(ctx.player.oneMoreCount), ctx);
    addText(payment, "onemorepayment", std::to_string(ctx.player.oneMorePayment), ctx);
    ctx.reply.setValue("user_payment", payment);
}

void ReplyParts::friendMarks(CommandContext& ctx) {
    ctx.reply.setText("nogiftfriends", marks(ctx, "GIFT"));
    ctx.reply.setText("noaskfriends", marks(ctx, "ASK"));
}

// Counts both kinds, since only the missing answer time matters.
int ReplyParts::inboxCount(CommandContext& ctx) {
    return static_cast<int>(ctx.db.value(
        "SELECT COUNT(*) FROM gifts WHERE receiver = ? AND answered_at IS NULL", {ctx.player.idx}));
}

void ReplyParts::offer(CommandContext& ctx) {
    const OfferCalendar::Offer running = OfferCalendar::at(ctx.now);
    // Without an offer the member is left out altogether, not sent as zeros.
    if (running.type == 0) return;
    Value offer(rapidjson::kObjectType);
    add(offer, "offertype", running.type, ctx);
    add(offer, "offerleftseconds", running.leftSeconds, ctx);
    ctx.reply.setValue("offer", offer);
}

void ReplyParts::stageRanking(CommandContext& ctx, int stage) {
    // A playtime of 0 means no clear time and would otherwise sort first. Equal times are ordered
    // by player index, and the player shares the row limit with the friends, so a slow time can
    // fall outside the 50.
    SqlQuery rows(ctx.db,
                  "SELECT player, star, playtime FROM stage_records WHERE stage = ? AND playtime > 0 AND"
                  " (player = ? OR player IN (SELECT friend FROM friends WHERE player = ?))"
                  " ORDER BY playtime, player LIMIT ?",
                  {int64_t(stage), ctx.player.idx, ctx.player.idx, int64_t(kRankingRows)});
    Value list(rapidjson::kArrayType);
    while (rows.next()) {
        Value row(rapidjson::kObjectType);
        addText(row, "A", std::to_string(rows.integer(0)), ctx);
        add(row, "B", rows.integer(1), ctx);
        add(row, "C", rows.integer(2), ctx);
        list.PushBack(row, ctx.reply.allocator());
    }
    // Uses the same key as friends(), so in one reply the later call replaces the earlier list.
    ctx.reply.setValue("friends", list);
}

int ReplyParts::dueDailyDay(CommandContext& ctx) {
    const int64_t today = ServerClock::dayOf(ctx.now);
    if (ctx.db.value("SELECT COUNT(*) FROM daily_stamps WHERE player = ? AND day = ?",
                     {ctx.player.idx, today}) > 0)
        return 0;
    // The card follows the number of claims, not the calendar: 0 claims give day 1, 6 give day 7,
    // and 7 start again at day 1.
    return ctx.player.dailyClaims % 7 + 1;
}

void ReplyParts::adminGiftList(CommandContext& ctx) {
    // NOT IN would match nothing if the subquery held a NULL, which the NOT NULL gift column rules
    // out. Open gifts 1 and 2 give "1,2"; none give an empty text.
    SqlQuery rows(ctx.db,
                  "SELECT id FROM admin_gifts WHERE active = 1 AND id NOT IN"
                  " (SELECT gift FROM admin_gift_claims WHERE player = ?) ORDER BY id",
                  {ctx.player.idx});
    std::string list;
    while (rows.next()) list += (list.empty() ? "" : ",") + std::to_string(rows.integer(0));
    ctx.reply.setText("admingiftlist", list);
}

}  // namespace gkserver
