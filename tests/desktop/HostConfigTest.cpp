/*
 * These tests cover how the host's settings are gathered, checked and handed to the game. Settings
 * start from built-in defaults, are overlaid by "key = value" text, then by environment variables,
 * and finally are copied into the BuildSettings singleton. Most tests build a fresh HostConfig, so
 * they don't depend on each other; the singleton is the one object that outlives a test, and the
 * test that fills it puts the defaults back. Problem reports are checked twice over: they must
 * name the setting or line, and must not repeat the value.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/BuildSettings.h"
#include "desktop/HostConfig.h"

namespace {

// One input text with the full result expected from it. Both settings are compared in each case,
// so a line that sets one key must also leave the other alone.
struct FileCase {
    const char* name;
    std::string text;
    std::string payloadKey;
    std::string webHost;
    std::vector<std::string> problems;
};

TEST(HostConfigTest, FileLinesSetTheirKeysAndBadLinesAreReportedWithoutTheirText) {
    // Expected values come from an untouched HostConfig rather than from literals, so these cases
    // keep working if a default changes.
    const HostConfig defaults;
    const FileCase cases[] = {
        {"empty file", "", defaults.payloadKey, defaults.webHost, {}},
        {"comments and blank lines",
         "# payload_key = IGNORED\n\n   \n",
         defaults.payloadKey,
         defaults.webHost,
         {}},
        {"spaces around the equals sign", "payload_key   =   QWERTYUI  \n", "QWERTYUI", defaults.webHost, {}},
        {"windows line ends",
         "payload_key=ASDFGHJK\r\nweb_host=https://web.example/\r\n",
         "ASDFGHJK",
         "https://web.example/",
         {}},
        {"value keeps later equals signs",
         "web_host = https://web.example/?a=1&b=2\n",
         defaults.payloadKey,
         "https://web.example/?a=1&b=2",
         {}},
        {"byte order mark before the first key",
         "\xEF\xBB\xBFpayload_key = MARKEDKY\n",
         "MARKEDKY",
         defaults.webHost,
         {}},
        {"later line wins",
         "payload_key = AAAAAAAA\npayload_key = BBBBBBBB\n",
         "BBBBBBBB",
         defaults.webHost,
         {}},
        {"unknown key",
         "payload = ZZZZZZZZ\n",
         defaults.payloadKey,
         defaults.webHost,
         {"line 1: unknown key \"payload\""}},
        {"line without a key",
         "\nSECRETKEY\n",
         defaults.payloadKey,
         defaults.webHost,
         {"line 2: no \"key = value\""}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostConfig config;
        std::vector<std::string> problems;
        config.readText(c.text, &problems);
        EXPECT_EQ(config.payloadKey, c.payloadKey);
        EXPECT_EQ(config.webHost, c.webHost);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(HostConfigTest, EnvironmentWinsOverTheFileAndEmptyVariablesCountAsUnset) {
    HostConfig config;
    // The file sets two keys so that both outcomes show: the key is replaced by a non-empty
    // variable, while the endpoint survives because its variable is empty.
    config.readText("payload_key = FILEKEYS\nserver_endpoint = https://file.example/api/interface.php\n",
                    nullptr);
    const std::map<std::string, std::string> environment = {
        {"GK_PAYLOAD_KEY", "ENVKEYSS"},
        {"GK_SERVER_ENDPOINT", ""},
        {"GK_WEB_HOST", "https://web.example/"},
        {"GK_CONTENT_HOST", "https://cdn.example/"},
        {"GK_FAN_PAGE", "https://fans.example/glimmerknot"},
        {"GK_SOCIAL_GRAPH_HOST", "https://graph.example"},
    };
    // The lookup mimics getenv: null for a name that is absent, otherwise a C string. The pointer
    // refers to text inside the map, which stays valid because the map is const and outlives the
    // call.
    config.applyEnvironment([&](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(config.payloadKey, "ENVKEYSS");
    EXPECT_EQ(config.serverEndpoint, "https://file.example/api/interface.php");
    EXPECT_EQ(config.webHost, "https://web.example/");
    EXPECT_EQ(config.contentHost, "https://cdn.example/");
    EXPECT_EQ(config.fanPage, "https://fans.example/glimmerknot");
    EXPECT_EQ(config.socialGraphHost, "https://graph.example");
}

TEST(HostConfigTest, EverySettingReachesTheGame) {
    HostConfig config;
    config.readText(
        "payload_key = QWERTYUI\nserver_endpoint = https://api.example/api/interface.php\n"
        "web_host = https://web.example/\ncontent_host = https://cdn.example/\n"
        "fan_page = https://fans.example/\nsocial_graph_host = https://graph.example\n",
        nullptr);
    // This object is shared by the whole test process, so whatever is written here stays visible
    // to later tests until it is restored.
    BuildSettings* settings = BuildSettings::getInstance();
    config.fillBuildSettings(*settings);
    EXPECT_EQ(settings->payloadKey, "QWERTYUI");
    EXPECT_EQ(settings->serverEndpoint, "https://api.example/api/interface.php");
    EXPECT_EQ(settings->webHost, "https://web.example/");
    EXPECT_EQ(settings->contentHost, "https://cdn.example/");
    EXPECT_EQ(settings->fanPage, "https://fans.example/");
    EXPECT_EQ(settings->socialGraphHost, "https://graph.example");
    // The checks above are EXPECT rather than ASSERT, so this line is reached even when one of
    // them fails and the test values don't leak into other tests.
    settings->restoreDefaults();
    EXPECT_EQ(settings->payloadKey, "KWORMZEB");
}

TEST(HostConfigTest, MissingFileIsReported) {
    HostConfig config;
    // A null problem list is passed on purpose: the result alone has to tell the caller that
    // nothing was read, and the key keeps its default.
    EXPECT_FALSE(config.readFile("/nonexistent/glimmerknot.conf", nullptr));
    EXPECT_EQ(config.payloadKey, "KWORMZEB");
}

TEST(HostConfigTest, CheckNamesSettingsThatLookWrongWithoutTheirValues) {
    // The defaults must pass without a complaint. The cases below rely on it: each changes a
    // single setting, so exactly one problem can be put down to that change.
    EXPECT_TRUE(HostConfig().check().empty());
    struct Case {
        const char* name;
        // A pointer to member lets one loop body overwrite a different setting in each case.
        std::string HostConfig::*setting;
        std::string value;
        // Only the start of the expected message, enough to tell which setting and which rule it
        // is about.
        std::string problem;
    };
    const Case cases[] = {
        {"short key", &HostConfig::payloadKey, "SHORT", "payload_key is not eight"},
        {"lower-case key", &HostConfig::payloadKey, "kwormzeb", "payload_key is not eight"},
        {"endpoint without scheme", &HostConfig::serverEndpoint, "127.0.0.1/api/interface.php",
         "server_endpoint"},
        {"web host without slash", &HostConfig::webHost, "https://web.example", "web_host does not end in"},
        {"empty content host", &HostConfig::contentHost, "", "content_host is not"},
        {"fan page not a link", &HostConfig::fanPage, "glimmerknot fans", "fan_page"},
        {"graph host not a link", &HostConfig::socialGraphHost, "pictures.example", "social_graph_host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostConfig config;
        config.*c.setting = c.value;
        std::vector<std::string> problems = config.check();
        // A fatal check, because problems[0] is read next and would be out of range on an empty
        // list.
        ASSERT_EQ(problems.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
        // An empty string is found at position 0 of any text, so the case with the empty content
        // host would fail the search below without this guard.
        if (!c.value.empty()) {
            EXPECT_EQ(problems[0].find(c.value), std::string::npos);
        }
    }
}

}  // namespace
