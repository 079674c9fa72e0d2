// The local game server: answers the game's requests on a loopback port until it is stopped
// (SIGINT or SIGTERM), keeping everything in one SQLite file.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "server/GameServer.h"
#include "server/ServerOptions.h"

namespace {

const char* lookUp(const char* name) {
    return std::getenv(name);
}

// Written whole under another name first, so a reader never sees half a port.
bool writePortFile(const std::string& path, int port) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial);
        out << port << "\n";
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    gkserver::ServerOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
        std::cerr << "glimmerknot-server: " << error << "\n" << gkserver::ServerOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << gkserver::ServerOptions::usage();
        return 0;
    }
    gkserver::ServerSettings settings;
    std::vector<std::string> problems;
    const bool resolved = options.resolve(lookUp, settings, &problems);
    for (const std::string& problem : problems) std::cerr << "glimmerknot-server: " << problem << "\n";
    if (!resolved) return 1;

    // The signals are taken by sigwait below, not by a handler on whichever thread they hit.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    gkserver::GameServer server;
    server.setLog(&std::cerr);
    if (!server.start(settings, &error)) {
        std::cerr << "glimmerknot-server: " << error << "\n";
        return 1;
    }
    std::cout << "glimmerknot-server: listening on " << server.endpoint() << "\n"
              << "glimmerknot-server: data in " << settings.databasePath << std::endl;
    if (!options.portFile.empty() && !writePortFile(options.portFile, server.port())) {
        std::cerr << "glimmerknot-server: cannot write " << options.portFile << "\n";
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    std::cout << "glimmerknot-server: stopped" << std::endl;
    return 0;
}
