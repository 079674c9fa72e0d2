/*
 * Checks how the server's options are read in two steps: parse takes the command line, then
 * resolve combines it with an environment lookup and an optional settings file into the server's
 * settings. The environment is a plain map handed in as a function, so the real one plays no part
 * here. Tables of cases cover accepted and refused command lines, and which source wins for the
 * key and the database path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "server/ServerOptions.h"
#include "support/TempDir.h"

namespace {

using gkserver::ServerOptions;
using gkserver::ServerSettings;

// The lookup captures this object and returns pointers into its map, so it must not be used once
// the object is gone or its values have changed. An unset name gives null, as getenv does.
struct Environment {
    std::map<std::string, std::string> values;
    ServerOptions::Lookup lookup() const {
        return [this](const char* name) -> const char* {
            auto found = values.find(name);
            return found == values.end() ? nullptr : found->second.c_str();
        };
    }
};

TEST(ServerOptions, TheCommandLineIsReadAndMistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        const char* error;
    };
    // Ports 0 and 70000 lie on either side of the valid range 1 to 65535. A case needs at least
    // one argument, since the failure message prints the first.
    const Case cases[] = {
        {{"--port", "8123", "--data", "/tmp/x", "--control", "--verbose", "--session-seconds", "60"}, true, ""},
        {{"--port", "0"}, false, "--port needs a port number"},
        {{"--port", "70000"}, false, "--port needs a port number"},
        {{"--port"}, false, "--port needs a value"},
        {{"--session-seconds", "soon"}, false, "--session-seconds needs a whole number of seconds"},
        {{"--bogus"}, false, "unknown option \"--bogus\""},
    };
    for (const Case& c : cases) {
        ServerOptions options;
        std::string error;
        EXPECT_EQ(options.parse(c.arguments, &error), c.ok) << c.arguments[0];
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            EXPECT_EQ(options.port, 8123);
            EXPECT_TRUE(options.control);
            EXPECT_EQ(options.sessionSeconds, 60);
        }
    }
}

TEST(ServerOptions, TheKeyComesFromTheGamesSettingsFileOrTheEnvironmentAndTheDataHasAHome) {
    const std::string dir = gktest::makeTempDir("gk-server-options");
    const std::string config = dir + "/glimmerknot.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // resolve reads it. Its last line has no equals sign, which lets the test see whether a
    // complaint repeats the text.
    std::ofstream(config) << "# the game's settings\nserver_endpoint = http://x/api/interface.php\n"
                             "payload_key = FILEKEYS\nSECRETLINE\n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        const char* key;
        std::string database;
    };
    // For the folder, --data beats GK_SERVER_DATA_DIR, and XDG_DATA_HOME beats HOME. For the key,
    // GK_PAYLOAD_KEY beats the settings file, which beats the built-in default.
    const Case cases[] = {
        {"defaults", {}, {{"HOME", "/home/mira"}}, "KWORMZEB", "/home/mira/.local/share/glimmerknot-server/gameserver.db3"},
        {"the data home of the desktop", {}, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "KWORMZEB",
         "/xdg/glimmerknot-server/gameserver.db3"},
        {"a data folder named", {"--data", "/srv/gk/"}, {{"GK_SERVER_DATA_DIR", "/elsewhere"}}, "KWORMZEB",
         "/srv/gk/gameserver.db3"},
        {"the settings file", {"--config", config}, {{"GK_SERVER_DATA_DIR", "/d"}}, "FILEKEYS", "/d/gameserver.db3"},
        {"the settings file from the environment", {}, {{"GK_CONFIG", config}, {"GK_SERVER_DATA_DIR", "/d"}},
         "FILEKEYS", "/d/gameserver.db3"},
        {"the environment wins", {"--config", config}, {{"GK_PAYLOAD_KEY", "ENVKEYSS"}, {"GK_SERVER_DATA_DIR", "/d"}},
         "ENVKEYSS", "/d/gameserver.db3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOptions options;
        ASSERT_TRUE(options.parse(c.arguments, nullptr));
        Environment environment{c.environment};
        ServerSettings settings;
        std::vector<std::string> problems;
        ASSERT_TRUE(options.resolve(environment.lookup(), settings, &problems));
        EXPECT_EQ(settings.payloadKey, c.key);
        EXPECT_EQ(settings.databasePath, c.database);
        for (const std::string& problem : problems) EXPECT_EQ(problem.find("SECRETLINE"), std::string::npos);
    }
    ServerOptions missing;
    ASSERT_TRUE(missing.parse({"--config", dir + "/none.conf"}, nullptr));
    ServerSettings settings;
    std::vector<std::string> problems;
    // The temporary environment lives until the end of the full expression, long enough for this
    // call.
    EXPECT_FALSE(missing.resolve(Environment{}.lookup(), settings, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot read the config file"), std::string::npos);
    gktest::removeTempDir(dir);
}

}  // namespace
