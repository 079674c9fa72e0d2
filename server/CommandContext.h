#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/RequestParams.h"
#include "server/PlayerState.h"
#include "server/PlayerStore.h"
#include "server/Reply.h"

namespace gkserver {

class Database;

// What a command works with: the request's parameters, the database inside the command's
// transaction, the server clock's second, the signed-in player (loaded before the command runs
// when it needs one, saved after it succeeds) and the reply it fills.
struct CommandContext {
    CommandContext(const RequestParams& params, Database& db, int64_t now, int64_t sessionSeconds)
        : params(params), db(db), store(db), now(now), sessionSeconds(sessionSeconds) {}

    // A decimal parameter; none when it is missing or not a whole number that fits.
    std::optional<int> number(const std::string& key) const;
    std::string text(const std::string& key) const { return params.get(key); }

    // Refusals; each returns false so a command can end with `return ctx.refuse(...)`.
    bool refuse(const std::string& reason) { return fail(Reply::kRefused, reason); }
    bool badRequest(const std::string& reason) { return fail(Reply::kBadRequest, reason); }
    bool fail(int status, const std::string& reason);

    const RequestParams& params;
    Database& db;
    PlayerStore store;
    int64_t now;
    int64_t sessionSeconds;
    PlayerState player;
    bool hasPlayer = false;
    Reply reply;
};

}  // namespace gkserver
