/*
 * Turns the command line and the environment into the settings the server runs with. parse() goes
 * first and stores what the arguments say in the object's fields; resolve() then merges those
 * fields with the environment and the config file. An option given on the command line wins over
 * its environment variable, and the payload key comes from the config file or the environment, as
 * no option sets it.
 */
#include "server/ServerOptions.h"

#include "common/SettingsFile.h"
#include "server/WholeNumber.h"

namespace gkserver {

namespace {

template <class Number>
bool readNumber(const std::string& text, Number low, Number high, Number& value) {
    // The number is stored before its range is checked, so "--port 70000" returns false but leaves
    // 70000 in the field.
    return readWholeNumber(text, value) && value >= low && value <= high;
}

std::string fromEnvironment(const ServerOptions::Lookup& environment, const char* name) {
    // An unset variable is null and becomes an empty text, so callers treat unset and empty alike.
    const char* value = environment(name);
    return value ? value : "";
}

}  // namespace

bool ServerOptions::parse(const std::vector<std::string>& arguments, std::string* error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option. Whatever follows is taken as it is, even when it starts with "--".
        auto value = [&](std::string& into) {
            if (i + 1 >= arguments.size()) {
                if (error) *error = option + " needs a value";
                return false;
            }
            into = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--control") {
            control = true;
        } else if (option == "--verbose") {
            verbose = true;
        } else if (option == "--port") {
            if (!value(text)) return false;
            if (!readNumber(text, 1, 65535, port)) {
                if (error) *error = "--port needs a port number";
                return false;
            }
        } else if (option == "--session-seconds") {
            if (!value(text)) return false;
            // The type is spelled out because the plain 1 is an int and would clash with the
            // int64_t arguments. The upper limit is 365 days, 31536000 seconds.
            if (!readNumber<int64_t>(text, 1, int64_t(365) * 86400, sessionSeconds)) {
                if (error) *error = "--session-seconds needs a whole number of seconds";
                return false;
            }
        } else if (option == "--data") {
            if (!value(dataDir)) return false;
        } else if (option == "--config") {
            if (!value(configPath)) return false;
        } else if (option == "--port-file") {
            if (!value(portFile)) return false;
        } else {
            if (error) *error = "unknown option \"" + option + "\"";
            return false;
        }
    }
    return true;
}

// The first variable that is not empty decides; the last resort keeps the result from ever being
// empty.
std::string ServerOptions::defaultDataDir(const Lookup& environment) {
    const std::string chosen = fromEnvironment(environment, "GK_SERVER_DATA_DIR");
    if (!chosen.empty()) return chosen;
    const std::string xdg = fromEnvironment(environment, "XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/glimmerknot-server";
    const std::string home = fromEnvironment(environment, "HOME");
    if (!home.empty()) return home + "/.local/share/glimmerknot-server";
    return "/tmp/glimmerknot-server";
}

bool ServerOptions::resolve(const Lookup& environment, ServerSettings& settings,
                            std::vector<std::string>* problems) const {
    std::string config = configPath.empty() ? fromEnvironment(environment, "GK_CONFIG") : configPath;
    if (!config.empty()) {
        std::string text;
        // No config file at all is fine, but one that was named and cannot be read stops here,
        // before any setting is changed.
        if (!SettingsFile::read(config, text)) {
            if (problems) problems->push_back("cannot read the config file " + config);
            return false;
        }
        // The file is the game's: keys other than the payload key are the desktop host's business.
        for (const SettingsFile::Entry& entry : SettingsFile::parse(text, problems))
            if (entry.key == "payload_key") settings.payloadKey = entry.value;
    }
    // Applied after the file so that it replaces the file's key; when both are absent the settings
    // keep the key they came with.
    const std::string key = fromEnvironment(environment, "GK_PAYLOAD_KEY");
    if (!key.empty()) settings.payloadKey = key;
    const std::string dir = dataDir.empty() ? defaultDataDir(environment) : dataDir;
    // "/srv/gk" and "/srv/gk/" both give "/srv/gk/gameserver.db3". back() needs a text that is not
    // empty, which both sources of dir ensure.
    settings.databasePath = dir + (dir.back() == '/' ? "" : "/") + kDatabaseFile;
    settings.port = port;
    // 0 means the option was not given, as parse() accepts nothing below 1.
    if (sessionSeconds > 0) settings.sessionSeconds = sessionSeconds;
    settings.control = control;
    settings.verbose = verbose;
    return true;
}

const char* ServerOptions::usage() {
    return "usage: glimmerknot-server [--port N] [--data DIR] [--config PATH] [--port-file PATH]\n"
           "                          [--session-seconds N] [--control] [--verbose]\n"
           "The local game server of Glimmerknot, on loopback. The payload key comes from the config\n"
           "file's payload_key or $GK_PAYLOAD_KEY; the database lives in DIR/gameserver.db3.\n";
}

}  // namespace gkserver
