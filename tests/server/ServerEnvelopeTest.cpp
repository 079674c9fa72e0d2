/*
 * Tests a game server over real HTTP on the loopback address, from encrypted form bodies down to
 * the rows and log lines they leave behind. The fixture starts the server with control endpoints
 * and logging on; each test then talks to it through an EnvelopeClient, through raw bodies it
 * seals itself, or through plain JSON posted to the control paths. Most tests begin with
 * mobile/connect and copy the returned session key into the client, since later commands rely on
 * it. Results are checked at three levels: HTTP status, the packet status inside the deciphered
 * answer, and the database.
 */
#include <httplib.h>

#include <chrono>
#include <sstream>

#include "ServerTestSupport.h"
#include "common/FormBody.h"
#include "common/PayloadCipher.h"
#include "server/load/EnvelopeClient.h"

namespace {

using gkserver::EnvelopeClient;
using gkserver::Fault;

// Guest sign-in shared by most tests. The log test searches for this same device id, so changing
// it here without changing it there would leave that check looking for a text nobody sent.
const EnvelopeClient::Params kConnect = {{"isguest", "1"}, {"deviceid", "phone-1"}, {"accesstoken", ""}};

class ServerEnvelopeTest : public gktest::ServerTest {
protected:
    // The settings are filled in before the base SetUp and the log is attached after it, because
    // the server pointer is used only once the base has run.
    void SetUp() override {
        settings.control = true;
        settings.verbose = true;
        gktest::ServerTest::SetUp();
        server->setLog(&log);
    }
    // The port is read at the time of the call, so the server must already be running. A new
    // client has no session until the test assigns sessionKey.
    EnvelopeClient client() { return EnvelopeClient("127.0.0.1", server->port(), settings.payloadKey); }
    // Bots are left out of the count, so 0 means that no sign-in has created a player.
    int64_t players() { return count("SELECT COUNT(*) FROM players WHERE is_bot = 0"); }
    // Encrypts first and form-encodes second, giving a complete body for post(). The default key
    // must equal settings.payloadKey for the server to read it; passing another key produces a
    // well-formed body that it can't open.
    static std::string sealed(const std::string& json, const std::string& key = PayloadCipher::kDefaultKey) {
        return FormBody::encode(PayloadCipher::encrypt(key, json));
    }
    // Control requests are plain JSON outside the envelope, so they need neither key nor session.
    httplib::Result control(const std::string& path, const std::string& json) {
        httplib::Client http("127.0.0.1", server->port());
        return http.Post(path.c_str(), json, "application/json");
    }
    // With the defaults a fault strikes once, in place of the command. A times of -1 keeps it
    // active until the faults are cleared, and after = true lets the command take effect before
    // its answer is spoiled.
    void addFault(const std::string& cmd, Fault::Kind kind, int value, int times = 1, bool after = false) {
        Fault fault;
        fault.command = cmd;
        fault.kind = kind;
        fault.value = value;
        fault.times = times;
        fault.afterApplying = after;
        server->faults().add(fault);
    }

    std::ostringstream log;
};

TEST_F(ServerEnvelopeTest, ARequestInTheEnvelopeIsAnsweredInIt) {
    EnvelopeClient phone = client();
    const EnvelopeClient::Answer answer = phone.send("mobile/connect", kConnect);
    EXPECT_EQ(answer.httpStatus, 200);
    EXPECT_TRUE(answer.deciphered);
    EXPECT_EQ(answer.packetStatus, 0);
    EXPECT_FALSE(answer.text("sessionkey").empty());
    phone.sessionKey = answer.text("sessionkey");
    EXPECT_TRUE(phone.send("getUserInfo", {{"maxepisode", "36"}}).ok());
}

TEST_F(ServerEnvelopeTest, BodiesThatAreNotTheEnvelopeFailAndChangeNothing) {
    const std::string connect = R"({"cmd":"mobile/connect","isguest":"1","deviceid":"phone-1"})";
    const std::string sealedConnect = sealed(connect);
    struct Case {
        const char* name;
        std::string body;
        int httpStatus;
        int packetStatus;  // -1: the answer is no ciphertext
    };
    // The expected pair shows how far a body got. If the envelope can't be opened, the HTTP status
    // is 400 and there is no packet; if it opens but the content is unusable, HTTP says 200 and
    // the enciphered packet says 400. substr(7) cuts off "params=", so only the field name
    // differs, and %G1 is broken because G is no hex digit. The 600000 brackets would exhaust a
    // parser that recurses once per level, yet they must stay under the size limit that gives 413.
    const Case cases[] = {
        {"an empty body", "", 400, -1},
        {"the parameters in clear", "params=" + connect, 400, -1},
        {"another field", "data=" + sealedConnect.substr(7), 400, -1},
        {"a second field", sealedConnect + "&params=x", 400, -1},
        {"a broken escape", sealedConnect.substr(0, 20) + "%G1", 400, -1},
        {"sealed under another key", sealed(connect, "OTHERKEY"), 400, -1},
        {"a sealed text cut short", sealedConnect.substr(0, sealedConnect.size() - 6), 400, -1},
        {"sealed text that is no JSON", sealed("mobile/connect"), 200, 400},
        {"a JSON array", sealed("[\"mobile/connect\"]"), 200, 400},
        {"no command", sealed(R"({"isguest":"1","deviceid":"phone-1"})"), 200, 400},
        {"a command that is not a text", sealed(R"({"cmd":7,"deviceid":"phone-1"})"), 200, 400},
        {"JSON nested deeper than a stack", sealed(std::string(600000, '[')), 200, 400},
        {"more than a megabyte", sealed(R"({"cmd":"mobile/connect","deviceid":"phone-1","pad":")" +
                                        std::string(1024 * 1024, 'x') + "\"}"),
         413, -1},
    };
    EnvelopeClient phone = client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvelopeClient::Answer answer = phone.post(c.body);
        EXPECT_EQ(answer.httpStatus, c.httpStatus);
        EXPECT_EQ(answer.packetStatus, c.packetStatus);
        EXPECT_EQ(players(), 0);
    }
    EXPECT_EQ(phone.post(sealedConnect).packetStatus, 0) << "the same request whole signs in";
    EXPECT_EQ(players(), 1);
}

// Each stage is one record of eight fields joined by "&&"; stage 700 becomes 700|1|1|1|1|1|3|730.
// The whole list is 14521 characters before encryption, and the check against 8192 keeps the test
// from shrinking into an ordinary small request.
TEST_F(ServerEnvelopeTest, ALargeSyncOfEveryStagePlayedOfflineIsRead) {
    EnvelopeClient phone = client();
    const EnvelopeClient::Answer signedIn = phone.send("mobile/connect", kConnect);
    std::string stages;
    for (int stage = 1; stage <= 700; ++stage)
        stages += (stage > 1 ? "&&" : "") + std::to_string(stage) + "|1|1|1|1|1|3|" + std::to_string(30 + stage);
    std::string items = "0|0";
    for (int item = 2; item <= 10; ++item) items += "&&0|0";
    // No session key is copied into the client here; the userid and userkey from the sign-in
    // travel as parameters instead.
    const EnvelopeClient::Answer synced =
        phone.send("mobile/sync", {{"stagelist", stages}, {"puzzlelist", ""}, {"itemuse", items},
                                   {"userid", signedIn.text("userid")}, {"userkey", signedIn.text("userkey")}});
    EXPECT_GT(stages.size(), 8192u);
    EXPECT_EQ(synced.httpStatus, 200);
    EXPECT_EQ(synced.packetStatus, 0);
    EXPECT_EQ(count("SELECT MAX(best_stage) FROM players WHERE is_bot = 0"), 700);
}

TEST_F(ServerEnvelopeTest, TheLastCopyOfAMemberIsTheCurrentOne) {
    EnvelopeClient phone = client();
    const std::string session = phone.send("mobile/connect", kConnect).text("sessionkey");
    // A request the game resent carries the envelope's members again; the last copy is current.
    const std::string json = R"({"cmd":"getUserInfo","sessionkey":"stale","maxepisode":"36","sessionkey":")" +
                             session + R"("})";
    EXPECT_EQ(phone.post(sealed(json)).packetStatus, 0);
    // The same two keys in reverse order. Without this half, a server that accepted any valid copy
    // would pass too.
    const std::string stale = R"({"cmd":"getUserInfo","sessionkey":")" + session + R"(","sessionkey":"stale"})";
    EXPECT_EQ(phone.post(sealed(stale)).packetStatus, 100);
}

TEST_F(ServerEnvelopeTest, TextsThatLookLikeSqlAreOnlyTexts) {
    EnvelopeClient phone = client();
    const std::string device = "x'); DROP TABLE players; --";
    EXPECT_EQ(phone.send("mobile/connect", {{"isguest", "1"}, {"deviceid", "phone'--"}}).packetStatus, 0);
    EXPECT_EQ(phone.send("mobile/connect", {{"isguest", "1"}, {"deviceid", device}}).packetStatus, 201)
        << "spaces are not in device ids";
    // Were the player id spliced into a statement, the quotes would close and the expression would
    // evaluate to sn1. Getting the id back unchanged shows that it was handled as text.
    const EnvelopeClient::Answer social =
        phone.send("mobile/connect", {{"isguest", "0"}, {"deviceid", "p2"}, {"accesstoken", "t"},
                                      {"playerid", "sn'||(SELECT(1))||'"}});
    EXPECT_EQ(social.packetStatus, 0);
    EXPECT_EQ(social.text("userid"), "sn'||(SELECT(1))||'");
    // The guest and the social player; the device id with spaces was refused and added none. In
    // the next query the doubled quote is SQL's way of writing the single one in phone'--.
    EXPECT_EQ(players(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE device_id = 'phone''--'"), 1);
}

TEST_F(ServerEnvelopeTest, FaultsOnDemandAnswerChosenCommandsAndLeaveTheRestAlone) {
    struct Case {
        const char* name;
        Fault::Kind kind;
        int value;
        int httpStatus;
        bool deciphered;
        int packetStatus;
    };
    const Case cases[] = {
        {"an HTTP error", Fault::Kind::Http, 503, 503, false, -1},
        {"session expired", Fault::Kind::Status, 100, 200, true, 100},
        {"a failure to retry", Fault::Kind::Status, 400, 200, true, 400},
        {"a server failure", Fault::Kind::Status, 500, 200, true, 500},
        {"garbage", Fault::Kind::Garbage, 0, 200, false, -1},
        {"a tampered ciphertext", Fault::Kind::Tampered, 0, 200, false, -1},
    };
    EnvelopeClient phone = client();
    // Each fault is used up by the one sign-in that follows it, so the cases don't leak into each
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addFault("mobile/connect", c.kind, c.value);
        const EnvelopeClient::Answer faulty = phone.send("mobile/connect", kConnect);
        EXPECT_EQ(faulty.httpStatus, c.httpStatus);
        EXPECT_EQ(faulty.deciphered, c.deciphered);
        EXPECT_EQ(faulty.packetStatus, c.packetStatus);
        EXPECT_EQ(players(), 0) << "a fault in place of the answer carries nothing out";
    }
    // Stays active for all three rankings below, while the sign-in in between is untouched because
    // the fault names another command.
    addFault("getRanking", Fault::Kind::Status, 500, -1);
    const EnvelopeClient::Answer signedIn = phone.send("mobile/connect", kConnect);
    EXPECT_EQ(signedIn.packetStatus, 0) << "one meeting each, and other commands pass";
    phone.sessionKey = signedIn.text("sessionkey");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(phone.send("getRanking", {{"type", "1"}, {"category", "1"}}).packetStatus, 500);
    server->faults().clear();
    EXPECT_EQ(phone.send("getRanking", {{"type", "1"}, {"category", "1"}}).packetStatus, 0);

    // A reply lost after the command was carried out: the player exists although nobody heard.
    addFault("mobile/connect", Fault::Kind::Http, 502, 1, true);
    EXPECT_EQ(phone.send("mobile/connect", {{"isguest", "1"}, {"deviceid", "phone-2"}}).httpStatus, 502);
    EXPECT_EQ(players(), 2);

    // The star matches whichever command comes next. Only a lower bound is checked, so a slow
    // machine can't fail the test, and the steady clock ignores changes to the system time.
    addFault("*", Fault::Kind::Delay, 150, 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(phone.send("getUserInfo", {{"maxepisode", "36"}}).ok()) << "a late answer is still the answer";
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
}

TEST_F(ServerEnvelopeTest, TheControlEndpointsPlayFaultsMoveTheClockAndEndSessions) {
    EnvelopeClient phone = client();
    const EnvelopeClient::Answer signedIn = phone.send("mobile/connect", kConnect);
    phone.sessionKey = signedIn.text("sessionkey");
    // With times at 1, the first getUserInfo meets the fault and the second is answered normally.
    ASSERT_EQ(control("/control/fault", R"({"cmd":"getUserInfo","kind":"status","value":400,"times":1})")->status, 200);
    EXPECT_EQ(phone.send("getUserInfo", {}).packetStatus, 400);
    EXPECT_EQ(phone.send("getUserInfo", {}).packetStatus, 0);
    EXPECT_EQ(control("/control/fault", R"({"cmd":"getUserInfo","kind":"explode"})")->status, 400);
    EXPECT_EQ(control("/control/fault", "not json")->status, 400);

    const int64_t before = server->clock().now();
    ASSERT_EQ(control("/control/clock", R"({"advance":3600})")->status, 200);
    EXPECT_EQ(server->clock().now(), before + 3600);

    ASSERT_EQ(control("/control/expire-sessions", "{\"useridx\":\"" + signedIn.text("useridx") + "\"}")->status, 200);
    EXPECT_EQ(phone.send("getUserInfo", {}).packetStatus, 100);
}

// The setting is changed between stop and start so that the new run begins without control.
// Checking the result first separates a 404 from no answer at all.
TEST_F(ServerEnvelopeTest, WithoutControlThereAreNoControlEndpoints) {
    stopServer();
    settings.control = false;
    startServer();
    const httplib::Result result = control("/control/clock", R"({"advance":3600})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

TEST_F(ServerEnvelopeTest, TheLogNamesCommandsButNeverPayloadsKeysOrReceipts) {
    EnvelopeClient phone = client();
    const EnvelopeClient::Answer signedIn = phone.send("mobile/connect", kConnect);
    phone.sessionKey = signedIn.text("sessionkey");
    phone.send("payment/postBuyProduct", {{"product_code", "59c8dbd64f9e5"},
                                          {"payment_id", "ORDER-SECRET-1"},
                                          {"usecoin", "0"},
                                          {"receipt", "RECEIPT-SECRET"}});
    // The line break in the command would let a client write a log line of its own. The log must
    // show the placeholder instead of the name, which is why "forged" is among the forbidden
    // texts.
    phone.send("payment/postBuyProduct\nforged 0 1 ms", {});
    const std::string written = log.str();
    EXPECT_NE(written.find("mobile/connect 0"), std::string::npos) << written;
    EXPECT_NE(written.find("payment/postBuyProduct 0"), std::string::npos) << written;
    EXPECT_NE(written.find("(unknown command) 400"), std::string::npos) << written;
    // The finds above prove that the log isn't empty, so absence means something here. An empty
    // session key or user key would fail as well, since find locates an empty text at position 0.
    for (const std::string& secret : {phone.sessionKey, signedIn.text("userkey"), std::string("ORDER-SECRET"),
                                      std::string("RECEIPT-SECRET"), std::string("phone-1"),
                                      std::string(PayloadCipher::kDefaultKey), std::string("forged")})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
}

}  // namespace
