/*
 * Builds the replies that carry the player's state, mostly by calling the ReplyParts sections one
 * after another. userInfoAll sends every section the game merges at once, and userInfo sends the
 * counters alone. The daily and offer parts of both are added only when the request asks for them.
 * userEpisode does more: it may open the episode in the store, and it works out which friends
 * stand on it.
 */
#include "server/commands/StateCommands.h"

#include <algorithm>
#include <string>

#include "common/EpisodeLayout.h"
#include "server/CommandRouter.h"
#include "server/ReplyParts.h"
#include "server/rules/ProgressRules.h"

namespace gkserver {

namespace {

// Only the exact text 1 asks for a part; 0 or true leaves it out.
bool asked(CommandContext& ctx, const char* flag) {
    return ctx.text(flag) == "1";
}

bool userInfoAll(CommandContext& ctx) {
    ReplyParts::counters(ctx);
    ctx.reply.setText("useridx", std::to_string(ctx.player.idx));
    ctx.reply.setText("name", ctx.player.name);
    ReplyParts::friendMarks(ctx);
    ReplyParts::episodes(ctx);
    if (asked(ctx, "checkdaily")) ctx.reply.set("daily", ReplyParts::dueDailyDay(ctx));
    ReplyParts::friends(ctx);
    ReplyParts::stages(ctx, false);
    ReplyParts::puzzles(ctx);
    ctx.reply.set("welcomebackgift", ctx.player.welcomeBack ? 1 : 0);
    if (asked(ctx, "checkoffer")) ReplyParts::offer(ctx);
    ReplyParts::adminGiftList(ctx);
    return true;
}

bool userInfo(CommandContext& ctx) {
    ReplyParts::counters(ctx);
    if (asked(ctx, "checkdaily")) ctx.reply.set("daily", ReplyParts::dueDailyDay(ctx));
    if (asked(ctx, "checkoffer")) ReplyParts::offer(ctx);
    return true;
}

bool userEpisode(CommandContext& ctx) {
    const std::optional<int> episode = ctx.number("episode");
    // A first stage of 0 is taken to mean that there is no such episode, which makes this the
    // range check for the number.
    if (!episode || EpisodeLayout::firstStage(*episode) == 0) return ctx.badRequest("episode");
    // An episode opens once the one before it is cleared; asking for a later one shows it closed.
    const bool open = ProgressRules::isEpisodeOpen(ctx.player.bestStage, *episode);
    // The store is changed only when the episode is open. For a closed one the handler still
    // answers in full and passes open as false to the reply, so looking ahead unlocks nothing.
    if (open) ctx.store.openEpisode(ctx.player.idx, *episode);
    ReplyParts::counters(ctx);
    ReplyParts::adminGiftList(ctx);
    ReplyParts::stages(ctx, false, EpisodeLayout::firstStage(*episode), EpisodeLayout::lastStage(*episode));
    rapidjson::Value shown = ReplyParts::episode(ctx, *episode, open);
    ctx.reply.setValue("episode", shown);
    auto& allocator = ctx.reply.allocator();
    rapidjson::Value places(rapidjson::kArrayType);
    for (const PlayerCard& card : ctx.store.friends(ctx.player.idx)) {
        // A friend stands on the stage after their best one: a best stage of 0 gives 1. The cap
        // keeps a friend who has cleared the last stage on it instead of one past the end.
        const int at = std::min(card.bestStage + 1, EpisodeLayout::kStageCount);
        // Friends whose place lies in another episode are left out, so the list can be empty.
        if (EpisodeLayout::episodeOf(at) != *episode) continue;
        rapidjson::Value place(rapidjson::kObjectType);
        // All three values are sent as text, the numbers included.
        place.AddMember("A", ctx.reply.text(std::to_string(card.idx)), allocator);
        place.AddMember("B", ctx.reply.text(std::to_string(at)), allocator);
        place.AddMember("D", ctx.reply.text(std::to_string(*episode)), allocator);
        places.PushBack(place, allocator);
    }
    ctx.reply.setValue("friends", places);
    return true;
}

}  // namespace

void StateCommands::addTo(CommandRouter& router) {
    router.add("getUserInfoAll", Access::Session, userInfoAll);
    router.add("getUserInfo", Access::Session, userInfo);
    router.add("getUserEpisode", Access::Session, userEpisode);
}

}  // namespace gkserver
