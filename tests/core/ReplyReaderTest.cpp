/*
 * Checks how ReplyReader turns an HTTP response into a ReplyKind and a JSON object. A response
 * passes through stages: transport status, deciphering, JSON parsing and packet_status, and a
 * failure at one of them decides the kind. A separate step, forCommand, then adjusts the kind for
 * commands with needs of their own, and isRefusal reads a finished reply. A small fake cipher
 * keeps the bodies readable, so each row shows at which stage it fails.
 */
#include <gtest/gtest.h>

#include "core/ReplyReader.h"
#include "engine/services/HttpResponse.h"

namespace {

// Stands in for the cipher: "sealed:" + text opens to the text, anything else does not open.
std::string openSealed(const std::string& body) {
    const std::string mark = "sealed:";
    // A body without the mark gives an empty text, the same result as "sealed:" with nothing
    // behind it. The reader must treat both as a failure.
    return body.compare(0, mark.size(), mark) == 0 ? body.substr(mark.size()) : std::string();
}

// The flags are independent, so a row can combine a good status with a broken transfer, or a
// server error with a body that would otherwise be a success.
loom::HttpResponse response(bool hasResponse, long status, bool failed, const std::string& body) {
    loom::HttpResponse made;
    made.hasResponse = hasResponse;
    made.status = status;
    made.failed = failed;
    made.body.assign(body.begin(), body.end());
    return made;
}

struct ReplyCase {
    const char* name;
    loom::HttpResponse response;
    ReplyKind kind;
};

TEST(ReplyReaderTest, EveryReplyIsJudgedByItsStatusLineCipherJsonAndPacketStatus) {
    // Transport comes first: a 500 page is Unreachable although its body says packet_status 0, and
    // a transfer marked failed is Failed despite status 200. The status 4294967296 is 2 to the
    // power of 32; cut down to 32 bits it would become 0 and pass for a success, so it must be
    // rejected as out of range. Codes such as 201 and -1 are valid answers that are left for the
    // sender to judge.
    const ReplyCase cases[] = {
        {"no response", response(false, 0, true, ""), ReplyKind::Unreachable},
        {"server error page", response(true, 500, false, "sealed:{\"packet_status\":0}"),
         ReplyKind::Unreachable},
        {"not found", response(true, 404, false, ""), ReplyKind::Unreachable},
        {"redirect left unfollowed", response(true, 302, false, ""), ReplyKind::Unreachable},
        {"broken transfer", response(true, 200, true, "sealed:{\"packet_status\":0}"), ReplyKind::Failed},
        {"empty body", response(true, 200, false, ""), ReplyKind::Failed},
        {"does not decipher", response(true, 200, false, "{\"packet_status\":0}"), ReplyKind::Failed},
        {"deciphers to nothing", response(true, 200, false, "sealed:"), ReplyKind::Failed},
        {"not json", response(true, 200, false, "sealed:packet_status=0"), ReplyKind::Failed},
        {"json with trailing text", response(true, 200, false, "sealed:{\"packet_status\":0} x"),
         ReplyKind::Failed},
        {"array", response(true, 200, false, "sealed:[{\"packet_status\":0}]"), ReplyKind::Failed},
        {"bare number", response(true, 200, false, "sealed:0"), ReplyKind::Failed},
        {"no packet_status", response(true, 200, false, "sealed:{\"coin\":5}"), ReplyKind::Failed},
        {"packet_status as text", response(true, 200, false, "sealed:{\"packet_status\":\"0\"}"),
         ReplyKind::Failed},
        {"packet_status as fraction", response(true, 200, false, "sealed:{\"packet_status\":0.0}"),
         ReplyKind::Failed},
        {"packet_status beyond int", response(true, 200, false, "sealed:{\"packet_status\":4294967296}"),
         ReplyKind::Failed},
        {"packet_status null", response(true, 200, false, "sealed:{\"packet_status\":null}"),
         ReplyKind::Failed},
        {"server failure 400", response(true, 200, false, "sealed:{\"packet_status\":400}"),
         ReplyKind::Failed},
        {"server failure 500", response(true, 200, false, "sealed:{\"packet_status\":500}"),
         ReplyKind::Failed},
        {"session expired", response(true, 200, false, "sealed:{\"packet_status\":100}"),
         ReplyKind::SessionExpired},
        {"success and nothing else", response(true, 200, false, "sealed:{\"packet_status\":0}"),
         ReplyKind::Answered},
        {"success with data", response(true, 200, false, "sealed:{\"packet_status\":0,\"coin\":120}"),
         ReplyKind::Answered},
        {"refusal code for the sender", response(true, 200, false, "sealed:{\"packet_status\":201}"),
         ReplyKind::Answered},
        {"negative code for the sender", response(true, 200, false, "sealed:{\"packet_status\":-1}"),
         ReplyKind::Answered},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document starts as null, so the object check below shows that the reader makes it
        // an object on failures too.
        rapidjson::Document reply;
        EXPECT_EQ(ReplyReader::read(c.response, openSealed, reply), c.kind);
        // This stops the test at once, since MemberCount may be called only on an object.
        ASSERT_TRUE(reply.IsObject()) << "the reply is always an object, never a null to trip over";
        // A failed reply is emptied even when its JSON was well formed, as with status 400, so
        // callers cannot read data from it by mistake. An expired session is not held to this.
        if (c.kind == ReplyKind::Unreachable || c.kind == ReplyKind::Failed) {
            EXPECT_EQ(reply.MemberCount(), 0u);
        }
    }
}

TEST(ReplyReaderTest, AnAnsweredReplyKeepsWhatTheServerSent) {
    rapidjson::Document reply;
    ASSERT_EQ(ReplyReader::read(
                  response(true, 200, false, "sealed:{\"packet_status\":0,\"coin\":120,\"name\":\"Mia\"}"),
                  openSealed, reply),
              ReplyKind::Answered);
    // The members are readable after the call, although the response was a temporary that is gone
    // by now.
    EXPECT_EQ(reply["coin"].GetInt(), 120);
    EXPECT_STREQ(reply["name"].GetString(), "Mia");
}

TEST(ReplyReaderTest, WithoutACipherNothingIsASuccess) {
    rapidjson::Document reply;
    // The body would open to a success with the fake cipher. Passing null must give Failed instead
    // of taking the raw body as the reply.
    EXPECT_EQ(ReplyReader::read(response(true, 200, false, "sealed:{\"packet_status\":0}"), nullptr, reply),
              ReplyKind::Failed);
}

TEST(ReplyReaderTest, ARefusalIsAnAnswerWithAStatusOtherThanZero) {
    // The status must be an integer: the text "3" is no refusal, nor is a missing status or a
    // reply that is an array. When ok is false there was no answer, so even status 3 does not
    // count as a refusal.
    const struct {
        bool ok;
        const char* reply;
        bool refused;
    } cases[] = {
        {true, R"({"packet_status":0})", false},  {true, R"({"packet_status":3})", true},
        {true, R"({"packet_status":-1})", true},  {true, R"({"packet_status":"3"})", false},
        {true, R"({"daily":2})", false},          {true, "[3]", false},
        {false, R"({"packet_status":3})", false}, {false, "{}", false},
    };
    for (const auto& c : cases) {
        rapidjson::Document reply;
        reply.Parse(c.reply);
        EXPECT_EQ(ReplyReader::isRefusal(c.ok, reply), c.refused) << c.ok << " " << c.reply;
    }
}

TEST(ReplyReaderTest, TheQueuesOwnCommandsSucceedOnlyWithWhatTheyAreFor) {
    struct Case {
        const char* cmd;
        const char* reply;  // read from the deciphered text
        ReplyKind kind;
    };
    // Status 100 normally means an expired session, but for login and connect it becomes Failed,
    // while mobile/sync keeps SessionExpired. A login also needs a session key that is not empty,
    // even with status 0. Status 201 stays Answered for getUserInfo but is Failed for login and
    // sync, which need status 0 to succeed.
    const Case cases[] = {
        {"login", R"({"packet_status":0,"sessionkey":"s-2"})", ReplyKind::Answered},
        {"login", R"({"packet_status":0})", ReplyKind::Failed},
        {"login", R"({"packet_status":0,"sessionkey":""})", ReplyKind::Failed},
        {"login", R"({"packet_status":201,"sessionkey":"s-2"})", ReplyKind::Failed},
        {"login", R"({"packet_status":100})", ReplyKind::Failed},
        {"mobile/connect", R"({"packet_status":100})", ReplyKind::Failed},
        // The sign-in scene judges a refused connect and one without ids itself.
        {"mobile/connect", R"({"packet_status":200})", ReplyKind::Answered},
        {"mobile/connect", R"({"packet_status":0})", ReplyKind::Answered},
        {"mobile/sync", R"({"packet_status":0})", ReplyKind::Answered},
        {"mobile/sync", R"({"packet_status":201})", ReplyKind::Failed},
        {"mobile/sync", R"({"packet_status":100})", ReplyKind::SessionExpired},
        {"mobile/sync", R"({"packet_status":500})", ReplyKind::Failed},
        {"getUserInfo", R"({"packet_status":100})", ReplyKind::SessionExpired},
        {"getUserInfo", R"({"packet_status":201})", ReplyKind::Answered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.reply);
        rapidjson::Document reply;
        // The first step judges the text without knowing the command. Its kind and the parsed
        // reply both go into forCommand, which needs the reply to look for the session key.
        const ReplyKind read = ReplyReader::readText(c.reply, reply);
        EXPECT_EQ(ReplyReader::forCommand(c.cmd, read, reply), c.kind);
    }
}

}  // namespace
