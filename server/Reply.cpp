/*
 * Builds a command's answer as one JSON object and writes it out as text. The setters go through
 * member(), which finds or adds the key, so setting a key again replaces its value instead of
 * adding a second member.
 */
#include "server/Reply.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace gkserver {

Reply::Reply() {
    document_.SetObject();
    set("packet_status", kSuccess);
}

void Reply::setStatus(int status) {
    set("packet_status", status);
}

int Reply::status() const {
    return document_["packet_status"].GetInt();
}

void Reply::refuse(int status, const std::string& reason) {
    setStatus(status);
    setText("packet_reason", reason);
}

// The reference holds only until the next member is added, because growth may move the members.
rapidjson::Value& Reply::member(const char* key) {
    auto found = document_.FindMember(key);
    if (found != document_.MemberEnd()) return found->value;
    document_.AddMember(rapidjson::Value(key, allocator()), rapidjson::Value(), allocator());
    return document_[key];
}

void Reply::set(const char* key, int64_t number) {
    member(key).SetInt64(number);
}

void Reply::setText(const char* key, const std::string& text) {
    member(key).SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator());
}

void Reply::setValue(const char* key, rapidjson::Value& value) {
    // RapidJSON assignment moves: the caller's value is null afterwards.
    member(key) = value;
}

std::string Reply::json() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace gkserver
