#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/RequestParams.h"
#include "server/CommandContext.h"

namespace gkserver {

class Database;

// Who may send a command.
enum class Access {
    Open,     // anyone (the sign-in itself)
    UserKey,  // the player's user id and user key, or a live session
    Session,  // a live session key
};

// A command's work. True when it was carried out: its changes are kept. False when it refused:
// the reply says why and nothing it changed is kept.
using Command = bool (*)(CommandContext&);

// Every command the game sends, by its "cmd", and how one request becomes one reply: the player is
// signed in by the command's access rule, the command runs inside one transaction, and the changes
// are kept only when it succeeded. One request at a time; the caller holds the database for it.
class CommandRouter {
public:
    CommandRouter();

    void add(const std::string& cmd, Access access, Command command);
    bool knows(const std::string& cmd) const { return commands_.count(cmd) > 0; }
    Reply answer(const RequestParams& params, Database& db, int64_t now, int64_t sessionSeconds) const;

private:
    struct Entry {
        Access access;
        Command command;
    };
    static bool signIn(Access access, CommandContext& ctx);

    std::map<std::string, Entry> commands_;
};

}  // namespace gkserver
