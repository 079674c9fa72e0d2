#pragma once

#include <string>

// The secrets and addresses a build of the game ships with: the payload cipher key, the game
// server's endpoint, the web and content hosts of shared links, the social network's graph host
// for profile pictures and the operator's fan page. A phone build keeps the defaults; the desktop
// host fills them from its config before the game starts. The request queue, the application
// start-up, sharing and the settings popup read them. Nothing writes a value to a log.
class BuildSettings {
public:
    static BuildSettings* getInstance();

    // Every setting back to the value the game is built with.
    void restoreDefaults();

    // Eight upper-case letters, equal to the game server's key.
    std::string payloadKey;
    // The game server's API endpoint; its path is "/api/interface.php".
    std::string serverEndpoint;
    // Base addresses of shared links and their pictures, each ending in "/".
    std::string webHost;
    std::string contentHost;
    // The social network's graph host, without a closing "/".
    std::string socialGraphHost;
    std::string fanPage;

private:
    BuildSettings();
};
