/*
 * Gives the server tests their fixture: a server on a database in a temporary folder, ways to send
 * it commands, and readers for the replies. A command is built as JSON text, answered by the
 * server object in the same process without HTTP, and parsed into an Answer. Signing in is such a
 * command too, and its reply yields the session that later calls pass along.
 */
#include "ServerTestSupport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "server/rules/OfferCalendar.h"
#include "support/TempDir.h"

namespace gktest {

int64_t quietDay() {
    return gkserver::OfferCalendar::dayNumber(2030, 3, 4) * 86400 + 12 * 3600;
}

// -1 stands for a reply that is no object or has no whole-number status, so a broken reply cannot
// pass for the 0 that tests expect.
int Answer::status() const {
    return reply.IsObject() && reply.HasMember("packet_status") && reply["packet_status"].IsInt()
               ? reply["packet_status"].GetInt()
               : -1;
}

std::string Answer::text(const char* key) const {
    return has(key) && reply[key].IsString() ? reply[key].GetString() : "";
}

// Takes a number or a number written as text, so "7" gives 7. Text that does not start with a
// number gives 0 from atoi, not the fallback.
int Answer::number(const char* key, int fallback) const {
    if (!has(key)) return fallback;
    const rapidjson::Value& value = reply[key];
    if (value.IsInt()) return value.GetInt();
    if (value.IsString()) return std::atoi(value.GetString());
    return fallback;
}

void ServerTest::SetUp() {
    dir = makeTempDir("gk-server");
    ASSERT_FALSE(dir.empty());
    settings.databasePath = dir + "/gameserver.db3";
    startServer();
}

void ServerTest::TearDown() {
    // The server has to let go of the database before its folder is removed.
    stopServer();
    removeTempDir(dir);
}

void ServerTest::startServer() {
    server = std::make_unique<gkserver::GameServer>();
    // Pinned before the start, so that whatever the start reads from this clock is already the
    // quiet day.
    server->clock().pin(quietDay());
    std::string error;
    ASSERT_TRUE(server->start(settings, &error)) << error;
}

void ServerTest::stopServer() {
    // Does nothing when a test has already stopped the server, so TearDown can call this either
    // way.
    if (server) server->stop();
    server.reset();
}

Answer ServerTest::ask(const std::string& cmd, const Params& params, const std::string& session) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("cmd");
    writer.String(cmd.c_str());
    for (const auto& [key, value] : params) {
        writer.Key(key.c_str());
        writer.String(value.c_str());
    }
    writer.Key("sessionkey");
    writer.String(session.c_str());
    writer.Key("version");
    writer.String("1.0.0");
    writer.Key("devicetype");
    writer.String("3");
    writer.EndObject();
    Answer answer;
    const std::string json = server->answer(buffer.GetString());
    answer.reply.Parse(json.c_str());
    return answer;
}

Answer ServerTest::ask(const SignedIn& player, const std::string& cmd, const Params& params) {
    return ask(cmd, params, player.session);
}

namespace {

Params connectParams(const std::string& deviceId, bool guest, const std::string& playerId) {
    return {{"accesstoken", guest ? "" : "token-of-" + playerId},
            {"isguest", guest ? "1" : "0"},
            {"login", "1"},
            {"deviceid", deviceId},
            {"language", "en"},
            {"country", "US"},
            {"agent", "test"},
            {"playerid", playerId},
            {"email", ""},
            {"keyhash", ""}};
}

// Missing fields become empty strings, so a refused sign-in shows up as an empty session and
// raises no error here.
SignedIn signedInFrom(const Answer& answer) {
    return {answer.text("useridx"), answer.text("userid"), answer.text("userkey"), answer.text("sessionkey")};
}

}  // namespace

SignedIn ServerTest::signIn(const std::string& deviceId) {
    return signedInFrom(ask("mobile/connect", connectParams(deviceId, true, "")));
}

SignedIn ServerTest::signInSocial(const std::string& deviceId, const std::string& socialId) {
    return signedInFrom(ask("mobile/connect", connectParams(deviceId, false, socialId)));
}

int64_t ServerTest::count(const std::string& sql) {
    int64_t value = -1;
    server->withDatabase([&](gkserver::Database& db) { value = db.value(sql.c_str()); });
    return value;
}

// stoll lets nothing but a number from idx reach the SQL, and throws on the empty idx of a failed
// sign-in; column goes in as written.
int64_t ServerTest::playerValue(const SignedIn& player, const std::string& column) {
    return count("SELECT " + column + " FROM players WHERE idx = " + std::to_string(std::stoll(player.idx)));
}

}  // namespace gktest
