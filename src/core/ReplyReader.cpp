/*
 * Sorts one HTTP exchange into a ReplyKind by stages: transport, body, deciphering, parsing,
 * status. `read` hands the deciphered text to `readText`; `forCommand` then tightens the outcome
 * for commands that need more than an answer. `isRefusal` stands apart and looks only at a reply
 * and its ok flag.
 */
#include "core/ReplyReader.h"

#include "core/FailureRule.h"
#include "engine/services/HttpResponse.h"
#include "foundation/JsonUtil.h"

namespace {

constexpr long kHttpOk = 200;
constexpr int kSuccess = 0;
constexpr int kSessionExpired = 100;
constexpr int kServerFailures[] = {400, 500};

// Clears the document too, so a rejected reply leaves no members behind to be read.
ReplyKind failed(rapidjson::Document& reply) {
    reply.SetObject();
    return ReplyKind::Failed;
}

}  // namespace

ReplyKind ReplyReader::read(const loom::HttpResponse& response, const Decipher& decipher,
                            rapidjson::Document& reply) {
    reply.SetObject();
    // Tested before the transfer flag: a broken transfer with status 404 is Unreachable, not
    // Failed.
    if (!response.hasResponse || response.status != kHttpOk) return ReplyKind::Unreachable;
    if (response.failed || response.body.empty()) return ReplyKind::Failed;
    // With no decipher function the text stays empty, which `readText` reports as Failed.
    const std::string plain = decipher ? decipher(response.bodyText()) : std::string();
    return readText(plain, reply);
}

ReplyKind ReplyReader::readText(const std::string& plain, rapidjson::Document& reply) {
    // A reply that does not decipher comes back empty, and an empty text is no reply.
    if (plain.empty()) return failed(reply);
    reply.Parse(plain.c_str(), plain.size());
    if (reply.HasParseError() || !reply.IsObject()) return failed(reply);
    auto status = reply.FindMember("packet_status");
    // A status sent as text, such as "0", fails here too.
    if (status == reply.MemberEnd() || !status->value.IsInt()) return failed(reply);
    const int code = status->value.GetInt();
    if (code == kSessionExpired) return ReplyKind::SessionExpired;
    for (int failure : kServerFailures)
        if (code == failure) return failed(reply);
    return ReplyKind::Answered;
}

bool ReplyReader::isRefusal(bool ok, const rapidjson::Value& reply) {
    // The object check must come before FindMember, which RapidJSON allows on objects only.
    if (!ok || !reply.IsObject()) return false;
    auto status = reply.FindMember("packet_status");
    return status != reply.MemberEnd() && status->value.IsInt() && status->value.GetInt() != 0;
}

ReplyKind ReplyReader::forCommand(const std::string& cmd, ReplyKind kind, const rapidjson::Value& reply) {
    if (kind == ReplyKind::SessionExpired && FailureRule::isSignIn(cmd)) return ReplyKind::Failed;
    // With status 200, "login" drops from Answered to Failed, while a command outside these two
    // keeps Answered.
    if (kind != ReplyKind::Answered || (cmd != "login" && cmd != "mobile/sync")) return kind;
    if (JsonUtil::getInt(reply, "packet_status", -1) != kSuccess) return ReplyKind::Failed;
    if (cmd == "login" && JsonUtil::getStr(reply, "sessionkey", "").empty()) return ReplyKind::Failed;
    return kind;
}
