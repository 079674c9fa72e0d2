#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace gkserver {

// The JSON object a command answers with: "packet_status" first (0 until a command sets another),
// then the members it adds. Texts where the game reads a text, numbers where it reads a number.
class Reply {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kSessionExpired = 100;
    // The game's word for "no": a purchase, a sign-in or a rule refused the request.
    static constexpr int kRefused = 200;
    static constexpr int kSignInRefused = 201;
    static constexpr int kBadRequest = 400;
    static constexpr int kServerError = 500;

    Reply();

    void setStatus(int status);
    int status() const;
    // A refusal with the reason the game may show.
    void refuse(int status, const std::string& reason);

    void set(const char* key, int64_t number);
    void setText(const char* key, const std::string& text);
    void setValue(const char* key, rapidjson::Value& value);

    rapidjson::Document::AllocatorType& allocator() { return document_.GetAllocator(); }
    rapidjson::Value text(const std::string& value) { return rapidjson::Value(value.c_str(), allocator()); }

    std::string json() const;

private:
    rapidjson::Value& member(const char* key);

    rapidjson::Document document_;
};

}  // namespace gkserver
