#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "common/RequestParams.h"
#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/FaultPlan.h"
#include "server/ServerClock.h"
#include "server/ServerSettings.h"

namespace gkserver {

// The local game server: HTTP on loopback, POST "/api/interface.php" with the one form field
// "params" holding the URL-encoded ciphertext of the request's JSON; every reply is the ciphertext
// of a JSON object with "packet_status". A body that is not that envelope, does not decipher under
// the key or is larger than the limit gets an HTTP failure and changes nothing. With control
// enabled, "/control/..." plays faults, moves the clock and ends sessions for tests. Nothing it
// writes to its log holds a payload, a key or a receipt.
class GameServer {
public:
    struct Response {
        int httpStatus = 200;
        std::string body;
    };

    GameServer() = default;
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens and migrates the database, binds and serves on a thread of its own.
    bool start(const ServerSettings& settings, std::string* error);
    void stop();
    bool isRunning() const { return thread_.joinable(); }
    int port() const { return port_; }
    std::string endpoint() const;
    // Where each answered command's name, status and time go with verbose on.
    void setLog(std::ostream* log) { log_ = log; }

    ServerClock& clock() { return clock_; }
    FaultPlan& faults() { return faults_; }

    // One request body as it came over HTTP, answered as over HTTP.
    Response handle(const std::string& body);
    // One request's parameters (JSON), answered in plain JSON, without HTTP and cipher: what the
    // command rules say.
    std::string answer(const std::string& paramsJson);
    // A look at the database between requests (tests count records with it).
    void withDatabase(const std::function<void(Database&)>& look);

private:
    Response enciphered(const std::string& json) const;
    Response play(const Fault& fault, const std::string& json) const;
    void addControl();
    bool control(const std::string& path, const std::string& body);
    void logAnswer(const std::string& cmd, int status, double milliseconds);

    ServerSettings settings_;
    Database db_;
    std::mutex dbMutex_;
    CommandRouter router_;
    FaultPlan faults_;
    ServerClock clock_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    std::ostream* log_ = nullptr;
    std::mutex logMutex_;
};

}  // namespace gkserver
