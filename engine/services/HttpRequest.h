#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/HttpResponse.h"

namespace loom {

// One HTTP exchange: a URL, GET or POST with a form body, time-outs, a tag and a completion. The
// request queue of the game sends its envelopes with it and the profile pictures their GETs.
// An owner that goes away calls `cancel`, after which the completion never runs.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };
    using Completion = std::function<void(const HttpResponse&)>;

    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setMethod(Method method) { method_ = method; }
    Method getMethod() const { return method_; }
    // Sent as application/x-www-form-urlencoded with a POST.
    void setBody(const std::string& body) { body_ = body; }
    const std::string& getBody() const { return body_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Seconds allowed to connect (default 60).
    void setConnectTimeout(float seconds) { connectTimeout_ = seconds; }
    float getConnectTimeout() const { return connectTimeout_; }
    // Seconds the server may stay silent once connected, in whole seconds, at least 1 (default 60).
    void setReadTimeout(float seconds) { readTimeout_ = seconds; }
    float getReadTimeout() const { return readTimeout_; }

    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    // Stops the transfer if it runs and drops the completion (with whatever it holds) for good.
    void cancel();
    bool isCancelled() const { return cancelled_; }
    bool isInFlight() const { return inFlight_; }

private:
    friend class HttpClient;
    HttpRequest() = default;

    std::string url_;
    Method method_ = Method::Get;
    std::string body_;
    std::string tag_;
    float connectTimeout_ = 60;
    float readTimeout_ = 60;
    Completion completion_;
    bool cancelled_ = false;
    bool inFlight_ = false;
};

}  // namespace loom
