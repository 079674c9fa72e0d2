/*
 * Sends commands to the server as encrypted form posts and reads back the encrypted JSON answers.
 * send writes the command, its parameters and the current session key as one flat object of
 * strings, encrypts it and passes it to post, which makes the request and takes the answer apart.
 * The fields of Answer tell how far the exchange came. After post the reply is an object in every
 * case, so text and number can be called on a failed answer too.
 */
#include "server/load/EnvelopeClient.h"

#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common/FormBody.h"
#include "common/PayloadCipher.h"

namespace gkserver {

// A missing key and a value that is not a string both give an empty text.
std::string EnvelopeClient::Answer::text(const char* key) const {
    if (!reply.IsObject()) return "";
    auto member = reply.FindMember(key);
    return member != reply.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

// Accepts an integer or a text, since the server sends some numbers as text. A text that does not
// start with a number gives 0 through atoi and not the fallback.
int EnvelopeClient::Answer::number(const char* key, int fallback) const {
    if (!reply.IsObject()) return fallback;
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd()) return fallback;
    if (member->value.IsInt()) return member->value.GetInt();
    if (member->value.IsString()) return std::atoi(member->value.GetString());
    return fallback;
}

EnvelopeClient::EnvelopeClient(const std::string& host, int port, const std::string& key)
    : key_(key), http_(std::make_unique<httplib::Client>(host, port)) {
    // Keeps the connection open between commands, and the next option sends small requests without
    // waiting to gather more data. The two timeouts are in seconds.
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
    http_->set_connection_timeout(10);
    http_->set_read_timeout(30);
}

// Defined here because std::unique_ptr needs the complete httplib::Client to destroy it.
EnvelopeClient::~EnvelopeClient() = default;

EnvelopeClient::Answer EnvelopeClient::send(const std::string& cmd, const Params& params) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    auto member = [&writer](const std::string& name, const std::string& value) {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    member("cmd", cmd);
    for (const auto& [name, value] : params) member(name, value);
    member("sessionkey", sessionKey);
    member("version", "1.0.0");
    member("devicetype", "3");
    writer.EndObject();
    return post(FormBody::encode(PayloadCipher::encrypt(key_, buffer.GetString())));
}

EnvelopeClient::Answer EnvelopeClient::post(const std::string& body) {
    Answer answer;
    answer.reply.SetObject();
    const httplib::Result result = http_->Post("/api/interface.php", body, "application/x-www-form-urlencoded");
    // No HTTP answer arrived, so only the transport error is set and the reply stays an empty
    // object.
    if (!result) {
        answer.transportError = static_cast<int>(result.error());
        return answer;
    }
    answer.httpStatus = result->status;
    std::string plain;
    // A status other than 200 returns before the body is touched. In both cases deciphered is not
    // set, and httpStatus tells them apart.
    if (answer.httpStatus != 200 || !PayloadCipher::decrypt(key_, result->body, plain)) return answer;
    answer.deciphered = true;
    answer.reply.Parse(plain.c_str(), plain.size());
    if (answer.reply.HasParseError() || !answer.reply.IsObject()) {
        // Replaces whatever the parse left with an empty object. deciphered stays true, which
        // separates a body that is not a JSON object from one that could not be decrypted.
        answer.reply.SetObject();
        return answer;
    }
    auto status = answer.reply.FindMember("packet_status");
    if (status != answer.reply.MemberEnd() && status->value.IsInt()) answer.packetStatus = status->value.GetInt();
    return answer;
}

}  // namespace gkserver
