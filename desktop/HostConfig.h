#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/PayloadCipher.h"

class BuildSettings;

// The secrets and hosts the game is built with, as the desktop host reads them: the defaults
// below, then a config file, then environment variables. The host hands them to the game and
// never writes a value to a log or the screen; problems are reported by line and key only.
class HostConfig {
public:
    std::string payloadKey = PayloadCipher::kDefaultKey;
    std::string serverEndpoint = "http://127.0.0.1:8080/api/interface.php";
    std::string webHost = "http://127.0.0.1:8080/";
    std::string contentHost = "http://127.0.0.1:8080/cdn/";
    std::string fanPage = "http://127.0.0.1:8080/fanpage";
    std::string socialGraphHost = "https://graph.facebook.com";

    // "key = value" lines; "#" starts a comment line. Keys: payload_key, server_endpoint, web_host,
    // content_host, fan_page, social_graph_host. Bad lines are reported and skipped. False when the
    // file cannot be read.
    bool readFile(const std::string& path, std::vector<std::string>* problems);
    void readText(const std::string& text, std::vector<std::string>* problems);
    // GK_PAYLOAD_KEY, GK_SERVER_ENDPOINT, GK_WEB_HOST, GK_CONTENT_HOST, GK_FAN_PAGE and
    // GK_SOCIAL_GRAPH_HOST win over the file; an empty variable counts as unset.
    void applyEnvironment(const std::function<const char*(const char*)>& lookup);
    // Settings that look wrong for what the game does with them, named without their values.
    std::vector<std::string> check() const;
    // Hands every setting to the game, before it starts.
    void fillBuildSettings(BuildSettings& settings) const;

private:
    std::string* settingFor(const std::string& key);
};
