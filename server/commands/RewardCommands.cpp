/*
 * Shows and grants the daily stamp, the operator gifts, the welcome-back gift and the item unlock.
 * For the first three, a get handler describes what is due, and its post handler tests the same
 * condition again before it grants anything. A grant changes ctx.player and leaves a mark of the
 * claim: a row in daily_stamps or admin_gift_claims, or a flag on ctx.player. The item unlock has
 * one handler that checks, marks and grants.
 */
#include "server/commands/RewardCommands.h"

#include <string>

#include "common/RewardTable.h"
#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/ReplyParts.h"
#include "server/ServerClock.h"
#include "server/rules/Grants.h"

namespace gkserver {

namespace {

// Holds either a row of admin_gifts or the fixed welcome-back gift. The latter sets only category
// and amount, so it is shown with type 0, subcategory 0 and empty texts.
struct Gift {
    int type = 0;
    std::string title;
    std::string description;
    int category = 0;
    int subcategory = 0;
    int amount = 0;
};

void addGift(CommandContext& ctx, const Gift& gift) {
    auto& allocator = ctx.reply.allocator();
    rapidjson::Value shown(rapidjson::kObjectType);
    shown.AddMember("type", gift.type, allocator);
    shown.AddMember("title", ctx.reply.text(gift.title), allocator);
    shown.AddMember("description", ctx.reply.text(gift.description), allocator);
    shown.AddMember("category", gift.category, allocator);
    shown.AddMember("subcategory", gift.subcategory, allocator);
    shown.AddMember("amount", gift.amount, allocator);
    ctx.reply.setValue("gift", shown);
}

// The operator gift of the request when it is active and not yet claimed by the player.
bool openAdminGift(CommandContext& ctx, int64_t& id, Gift& gift) {
    const std::optional<int> number = ctx.number("giftidx");
    if (!number) return ctx.badRequest("giftidx");
    // An unknown id, an inactive gift and one this player has claimed all yield no row, so the
    // three cases share one refusal. The outputs are written only when a row is found.
    SqlQuery row(
        ctx.db,
        "SELECT id, type, title, description, category, subcategory, amount FROM admin_gifts"
        " WHERE id = ? AND active = 1 AND id NOT IN (SELECT gift FROM admin_gift_claims WHERE player = ?)",
        {int64_t(*number), ctx.player.idx});
    if (!row.next()) return ctx.refuse("This gift was received already.");
    id = row.integer(0);
    gift.type = row.number(1);
    gift.title = row.text(2);
    gift.description = row.text(3);
    gift.category = row.number(4);
    gift.subcategory = row.number(5);
    gift.amount = row.number(6);
    return true;
}

Gift welcomeBackGift() {
    Gift gift;
    gift.category = RewardCommands::kWelcomeBackCategory;
    gift.amount = RewardCommands::kWelcomeBackAmount;
    return gift;
}

bool dailyStamp(CommandContext& ctx) {
    ctx.reply.set("daily", ReplyParts::dueDailyDay(ctx));
    return true;
}

bool claimDailyStamp(CommandContext& ctx) {
    // The day is worked out again at the claim and not read from the request, so the reward cannot
    // be picked by the sender. A result of 0 means no stamp is due.
    const int day = ReplyParts::dueDailyDay(ctx);
    if (day == 0) return ctx.refuse("Today's stamp was received already.");
    const RewardTable::DailyDay reward = RewardTable::dailyDay(day);
    Grants::apply(ctx.player, reward.category, reward.itemId, reward.amount, ctx.now);
    ++ctx.player.dailyClaims;
    // The insert's result is the handler's result, so a stamp that cannot be recorded makes the
    // claim return false.
    return ctx.db.run("INSERT INTO daily_stamps (player, day, stamp) VALUES (?, ?, ?)",
                      {ctx.player.idx, ServerClock::dayOf(ctx.now), int64_t(day)});
}

bool adminGift(CommandContext& ctx) {
    int64_t id = 0;
    Gift gift;
    if (!openAdminGift(ctx, id, gift)) return false;
    addGift(ctx, gift);
    return true;
}

bool claimAdminGift(CommandContext& ctx) {
    int64_t id = 0;
    Gift gift;
    if (!openAdminGift(ctx, id, gift)) return false;
    Grants::apply(ctx.player, gift.category, gift.subcategory, gift.amount, ctx.now);
    // The category is sent as text here, while addGift sends it as a number.
    ctx.reply.setText("category", std::to_string(gift.category));
    // This row is what the NOT IN test of openAdminGift looks for, so from now on the gift is
    // closed to this player and still open to others.
    return ctx.db.run("INSERT INTO admin_gift_claims (gift, player, claimed_at) VALUES (?, ?, ?)",
                      {id, ctx.player.idx, ctx.now});
}

bool welcomeBack(CommandContext& ctx) {
    if (!ctx.player.welcomeBack) return ctx.refuse("No gift is waiting.");
    addGift(ctx, welcomeBackGift());
    return true;
}

bool claimWelcomeBack(CommandContext& ctx) {
    if (!ctx.player.welcomeBack) return ctx.refuse("This gift was received already.");
    const Gift gift = welcomeBackGift();
    Grants::apply(ctx.player, gift.category, gift.subcategory, gift.amount, ctx.now);
    // Both welcome-back handlers test this flag, so clearing it ends the showing as well as the
    // claiming of the gift.
    ctx.player.welcomeBack = false;
    ctx.reply.setText("category", std::to_string(gift.category));
    return true;
}

// An in-stage item's unlock notice comes once its stage is reached: started, or cleared past.
bool reachedUnlockStage(CommandContext& ctx, int item) {
    const int stage = RewardTable::itemUnlockStage(item);
    // The query runs only when the best stage is not enough. For an unlock stage of 20, a best
    // stage of 20 passes at once; a best stage of 19 passes only with a stored record for stage 20
    // or later, such as the one saved when the stage is started.
    return ctx.player.bestStage >= stage ||
           ctx.db.value("SELECT COUNT(*) FROM stage_records WHERE player = ? AND stage >= ?",
                        {ctx.player.idx, int64_t(stage)}) > 0;
}

bool itemUnlock(CommandContext& ctx) {
    const std::optional<int> item = ctx.number("item");
    if (!item || !PlayerState::isItem(*item)) return ctx.badRequest("item");
    // A reference into ctx.player, so the changes below are made to the player's own slot.
    ItemSlot& slot = ctx.player.items[*item];
    // Written before the checks so that a refusal also carries the items as they are held. The
    // call after the grant shows the new state.
    ReplyParts::items(ctx);
    if (slot.unlocked) return ctx.refuse("This item is unlocked already.");
    // The piece item has no stage to reach, so it skips this test.
    if (*item != PlayerState::kPieceItem && !reachedUnlockStage(ctx, *item))
        return ctx.refuse("This item is not unlocked yet.");
    // The flag is what makes the gift a single one: once it is set, the next request stops at the
    // unlocked check above. The piece item's gift goes to the piece balance, while another item's
    // gift goes to the count of its own slot.
    slot.unlocked = true;
    if (*item == PlayerState::kPieceItem)
        Grants::addClamped(ctx.player.piece, RewardTable::kPieceGift);
    else
        Grants::addClamped(slot.count, RewardTable::kUnlockedItemGift);
    ReplyParts::items(ctx);
    return true;
}

}  // namespace

void RewardCommands::addTo(CommandRouter& router) {
    router.add("getDailyStamp", Access::Session, dailyStamp);
    router.add("postDailyStamp", Access::Session, claimDailyStamp);
    router.add("getAdminGift", Access::Session, adminGift);
    router.add("postAdminGift", Access::Session, claimAdminGift);
    router.add("getWelcomebackGift", Access::Session, welcomeBack);
    router.add("postWelcomebackGift", Access::Session, claimWelcomeBack);
    router.add("postItemUnlock", Access::Session, itemUnlock);
}

}  // namespace gkserver
