// A load run against the local game server, for the figures in the README:
//   glimmerknot-server-load [--clients N] [--requests N] [--port N]
// Without --port it starts a server of its own on a fresh database in a temporary folder;
// with --port it loads a running one (its payload key from $GK_PAYLOAD_KEY or the default).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "server/GameServer.h"
#include "server/WholeNumber.h"
#include "server/load/LoadRun.h"

namespace {

bool readCount(const std::string& text, int& value) {
    return gkserver::readWholeNumber(text, value) && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
    gkserver::LoadRun::Settings load;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        int* target = option == "--clients"    ? &load.clients
                      : option == "--requests" ? &load.requestsPerClient
                      : option == "--port"     ? &port
                                               : nullptr;
        if (!target || i + 1 >= argc || !readCount(argv[++i], *target)) {
            std::cerr << "usage: glimmerknot-server-load [--clients N] [--requests N] [--port N]\n";
            return 2;
        }
    }
    const char* key = std::getenv("GK_PAYLOAD_KEY");
    load.key = key && *key ? key : PayloadCipher::kDefaultKey;
    gkserver::GameServer server;
    std::filesystem::path folder;
    if (port == 0) {
        folder = std::filesystem::temp_directory_path() / ("gk-load-" + std::to_string(::getpid()));
        gkserver::ServerSettings settings;
        settings.payloadKey = load.key;
        settings.databasePath = (folder / "gameserver.db3").string();
        std::string error;
        if (!server.start(settings, &error)) {
            std::cerr << "glimmerknot-server-load: " << error << "\n";
            return 1;
        }
        port = server.port();
    }
    load.port = port;
    load.devicePrefix = "load-" + std::to_string(::getpid());
    const gkserver::LoadRun::Result result = gkserver::LoadRun::run(load);
    server.stop();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    std::cout << load.clients << " clients x " << load.requestsPerClient << " requests: " << result.requests
              << " requests in " << result.seconds << " s, " << static_cast<int>(result.requestsPerSecond)
              << " requests/s, p50 " << result.p50Milliseconds << " ms, p99 " << result.p99Milliseconds
              << " ms, " << result.errors << " errors\n";
    for (const std::string& sample : result.errorSamples) std::cout << "  " << sample << "\n";
    return result.errors == 0 ? 0 : 1;
}
