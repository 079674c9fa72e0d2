#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace gkserver {

// The game server's command line and environment:
//   --port N            listen on this loopback port (default: a free one)
//   --data DIR          keep the database in DIR/gameserver.db3 ($GK_SERVER_DATA_DIR, else
//                       $XDG_DATA_HOME/glimmerknot-server, else ~/.local/share/glimmerknot-server)
//   --config PATH       the game's settings file ($GK_CONFIG), read for payload_key;
//                       $GK_PAYLOAD_KEY wins over it
//   --port-file PATH    write the port there once listening
//   --session-seconds N how long a session lasts (default six hours)
//   --control           open the test control endpoints
//   --verbose           log each command's name, status and time
class ServerOptions {
public:
    using Lookup = std::function<const char*(const char*)>;

    static constexpr const char* kDatabaseFile = "gameserver.db3";

    // False with `error` set for anything it does not understand.
    bool parse(const std::vector<std::string>& arguments, std::string* error);
    // Fills the settings from the options, the config file and the environment. Problems with the
    // config file are reported by line and key, never by value.
    bool resolve(const Lookup& environment, ServerSettings& settings, std::vector<std::string>* problems) const;
    static std::string defaultDataDir(const Lookup& environment);
    static const char* usage();

    int port = 0;
    std::string dataDir;
    std::string configPath;
    std::string portFile;
    int64_t sessionSeconds = 0;
    bool control = false;
    bool verbose = false;
    bool help = false;
};

}  // namespace gkserver
