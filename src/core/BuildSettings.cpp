/*
 * Creates one shared settings object on first use, already holding the defaults.
 */
#include "core/BuildSettings.h"

BuildSettings* BuildSettings::getInstance() {
    // Initialised once, even if threads race here.
    static BuildSettings* instance = new BuildSettings();
    return instance;
}

BuildSettings::BuildSettings() {
    restoreDefaults();
}

// Overwrites all six fields, so values set earlier are lost.
void BuildSettings::restoreDefaults() {
    payloadKey = "KWORMZEB";
    serverEndpoint = "https://game.glimmerknot.example/api/interface.php";
    webHost = "https://www.glimmerknot.example/";
    contentHost = "https://cdn.glimmerknot.example/";
    socialGraphHost = "https://graph.facebook.com";
    fanPage = "https://fans.glimmerknot.example/";
}
