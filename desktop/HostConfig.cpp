/*
 * Keeps six settings under key names, lets a later source overwrite an earlier one, checks their
 * form and copies them into the build settings. File text and environment variables both reach the
 * fields through settingFor, so one spelling of a key serves both. The caller sets the order:
 * applyEnvironment has to run after readFile for the environment to win, and check and
 * fillBuildSettings see whatever the fields hold at that moment.
 */
#include "desktop/HostConfig.h"

#include "common/SettingsFile.h"
#include "core/BuildSettings.h"

namespace {

struct Setting {
    const char* key;
    const char* environment;
};

// Each key here also needs its branch in settingFor: applyEnvironment dereferences the answer
// without a null test.
const Setting kSettings[] = {
    {"payload_key", "GK_PAYLOAD_KEY"}, {"server_endpoint", "GK_SERVER_ENDPOINT"},
    {"web_host", "GK_WEB_HOST"},       {"content_host", "GK_CONTENT_HOST"},
    {"fan_page", "GK_FAN_PAGE"},       {"social_graph_host", "GK_SOCIAL_GRAPH_HOST"},
};

// A search backwards from position 0 can match only at the start, so this is a prefix test; it is
// case-sensitive and looks at nothing after the scheme.
bool isWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

bool isEightUpperCaseLetters(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

}  // namespace

std::string* HostConfig::settingFor(const std::string& key) {
    if (key == "payload_key") return &payloadKey;
    if (key == "server_endpoint") return &serverEndpoint;
    if (key == "web_host") return &webHost;
    if (key == "content_host") return &contentHost;
    if (key == "fan_page") return &fanPage;
    if (key == "social_graph_host") return &socialGraphHost;
    return nullptr;
}

// When the file cannot be read, readText is not reached and the fields keep their earlier values.
bool HostConfig::readFile(const std::string& path, std::vector<std::string>* problems) {
    std::string text;
    if (!SettingsFile::read(path, text)) return false;
    readText(text, problems);
    return true;
}

void HostConfig::readText(const std::string& text, std::vector<std::string>* problems) {
    // Entries are applied in turn, so of two with the same key the later one wins.
    for (const SettingsFile::Entry& entry : SettingsFile::parse(text, problems)) {
        std::string* setting = settingFor(entry.key);
        if (!setting) {
            if (problems)
                problems->push_back("line " + std::to_string(entry.line) + ": unknown key \"" + entry.key +
                                    "\"");
            continue;
        }
        *setting = entry.value;
    }
}

void HostConfig::applyEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const Setting& setting : kSettings) {
        const char* value = lookup(setting.environment);
        if (value && *value) *settingFor(setting.key) = value;
    }
}

std::vector<std::string> HostConfig::check() const {
    std::vector<std::string> problems;
    if (!isEightUpperCaseLetters(payloadKey)) {
        problems.push_back("payload_key is not eight upper-case letters; the game server may not accept it");
    }
    if (!isWebAddress(serverEndpoint))
        problems.push_back("server_endpoint is not an http:// or https:// address");
    const std::pair<const char*, const std::string*> bases[] = {{"web_host", &webHost},
                                                                {"content_host", &contentHost}};
    for (const auto& base : bases) {
        // An address that passes this test is not empty, which back() in the next branch relies
        // on.
        if (!isWebAddress(*base.second)) {
            problems.push_back(std::string(base.first) + " is not an http:// or https:// address");
        } else if (base.second->back() != '/') {
            problems.push_back(std::string(base.first) +
                               " does not end in \"/\"; shared links are built on it");
        }
    }
    if (!isWebAddress(fanPage)) problems.push_back("fan_page is not an http:// or https:// address");
    if (!isWebAddress(socialGraphHost))
        problems.push_back("social_graph_host is not an http:// or https:// address");
    return problems;
}

void HostConfig::fillBuildSettings(BuildSettings& settings) const {
    settings.payloadKey = payloadKey;
    settings.serverEndpoint = serverEndpoint;
    settings.webHost = webHost;
    settings.contentHost = contentHost;
    settings.fanPage = fanPage;
    settings.socialGraphHost = socialGraphHost;
}
