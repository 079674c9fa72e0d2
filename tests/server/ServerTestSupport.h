#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/GameServer.h"

namespace gktest {

// A second of a quiet day (2030-03-04, 12:00 UTC): no seasonal offer runs.
int64_t quietDay();

// One command's reply as the game would read it.
struct Answer {
    rapidjson::Document reply;

    int status() const;
    std::string text(const char* key) const;
    int number(const char* key, int fallback = 0) const;
    bool has(const char* key) const { return reply.IsObject() && reply.HasMember(key); }
    const rapidjson::Value& operator[](const char* key) const { return reply[key]; }
};

// A player signed in as the game signs in.
struct SignedIn {
    std::string idx;
    std::string userId;
    std::string userKey;
    std::string session;
};

using Params = std::vector<std::pair<std::string, std::string>>;

// A game server of its own for each test, on a fresh database in a temporary folder, its clock
// pinned to a quiet day; commands are answered through its rules directly (`ask`) or over
// loopback HTTP with the shared cipher (`client`).
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (again) on the same database file.
    void startServer();
    void stopServer();

    // The command with its parameters and the player's session, as JSON parameters.
    Answer ask(const std::string& cmd, const Params& params, const std::string& session = "");
    Answer ask(const SignedIn& player, const std::string& cmd, const Params& params = {});
    // "mobile/connect" as a guest's phone sends it.
    SignedIn signIn(const std::string& deviceId);
    // The same for a social-network account from a phone.
    SignedIn signInSocial(const std::string& deviceId, const std::string& socialId);

    // The first column of the first row, read between requests.
    int64_t count(const std::string& sql);
    int64_t playerValue(const SignedIn& player, const std::string& column);

    std::string dir;
    gkserver::ServerSettings settings;
    std::unique_ptr<gkserver::GameServer> server;
};

}  // namespace gktest
