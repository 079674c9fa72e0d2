#include "server/GameServer.h"

#include <rapidjson/document.h>
#include <sys/socket.h>

#include <chrono>

#include "common/FormBody.h"
#include "common/PayloadCipher.h"
#include "server/Schema.h"
#include "server/WholeNumber.h"

namespace gkserver {

namespace {

constexpr const char* kPath = "/api/interface.php";
constexpr int kWorkerThreads = 128;

std::string statusOnly(int status) {
    Reply reply;
    reply.setStatus(status);
    return reply.json();
}

int64_t numberMember(const rapidjson::Document& document, const char* name, int64_t fallback) {
    auto member = document.FindMember(name);
    if (member == document.MemberEnd()) return fallback;
    if (member->value.IsInt64()) return member->value.GetInt64();
    if (!member->value.IsString()) return fallback;
    const char* first = member->value.GetString();
    int64_t number = 0;
    return readWholeNumber(first, first + member->value.GetStringLength(), number) ? number : fallback;
}

std::string textMember(const rapidjson::Document& document, const char* name) {
    auto member = document.FindMember(name);
    return member != document.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

}  // namespace

GameServer::~GameServer() {
    stop();
}

bool GameServer::start(const ServerSettings& settings, std::string* error) {
    settings_ = settings;
    {
        std::lock_guard<std::mutex> lock(dbMutex_);
        if (!db_.open(settings.databasePath, error)) return false;
        if (!Schema::migrate(db_, clock_.now())) {
            if (error) *error = "cannot bring the database " + settings.databasePath + " up to date";
            return false;
        }
    }
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    http_.set_payload_max_length(settings.bodyLimit);
    // Replies go out at once rather than waiting for the client's acknowledgement of the last packet.
    http_.set_tcp_nodelay(true);
    // A kept-alive connection holds a worker; after this many requests it goes to the back of the
    // line, so that more players than workers all get their turn.
    http_.set_keep_alive_max_count(100);
    // An idle connection kept by a client holds up stopping no longer than this.
    http_.set_keep_alive_timeout(1);
    // The body is read here rather than by cpp-httplib, which refuses form bodies over 8 KB before
    // any handler sees them: a sync of many offline records is larger.
    http_.Post(kPath, [this](const httplib::Request&, httplib::Response& response,
                             const httplib::ContentReader& content) {
        std::string body;
        const bool whole = content([&](const char* data, size_t length) {
            if (body.size() + length > settings_.bodyLimit) return false;
            body.append(data, length);
            return true;
        });
        const Response answer = whole ? handle(body) : Response{413, "too large"};
        response.status = answer.httpStatus;
        response.set_content(answer.body, "text/plain");
    });
    if (settings.control) addControl();
    int listening = -1;
    http_.set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
        listening = sock;
    });
    port_ = settings.port == 0
                ? http_.bind_to_any_port(settings.host.c_str())
                : (http_.bind_to_port(settings.host.c_str(), settings.port) ? settings.port : -1);
    if (port_ <= 0) {
        if (error)
            *error = "cannot listen on " + settings.host +
                     (settings.port ? ":" + std::to_string(settings.port) : "");
        return false;
    }
    // cpp-httplib listens with a backlog of 5: a burst of players connecting at once would find
    // the door shut. Listening again on the socket widens it.
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void GameServer::stop() {
    if (thread_.joinable()) {
        http_.stop();
        thread_.join();
    }
    std::lock_guard<std::mutex> lock(dbMutex_);
    db_.close();
}

std::string GameServer::endpoint() const {
    return "http://" + settings_.host + ":" + std::to_string(port_) + kPath;
}

GameServer::Response GameServer::handle(const std::string& body) {
    const auto started = std::chrono::steady_clock::now();
    std::string cipherText;
    std::string json;
    // Not the envelope, or not under this key: nothing to answer in a form the sender can read.
    if (!FormBody::decode(body, cipherText) ||
        !PayloadCipher::decrypt(settings_.payloadKey, cipherText, json))
        return {400, "bad request"};
    RequestParams params;
    if (!params.parse(json) || params.cmd().empty()) return enciphered(statusOnly(Reply::kBadRequest));
    const std::optional<Fault> fault = faults_.take(params.cmd());
    if (fault && fault->kind == Fault::Kind::Delay)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->value));
    else if (fault && !fault->afterApplying)
        return play(*fault, statusOnly(Reply::kSuccess));
    std::string answered;
    int status = 0;
    {
        std::lock_guard<std::mutex> lock(dbMutex_);
        const Reply reply = router_.answer(params, db_, clock_.now(), settings_.sessionSeconds);
        answered = reply.json();
        status = reply.status();
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    logAnswer(params.cmd(), status, milliseconds);
    if (fault && fault->kind != Fault::Kind::Delay) return play(*fault, answered);
    return enciphered(answered);
}

std::string GameServer::answer(const std::string& paramsJson) {
    RequestParams params;
    if (!params.parse(paramsJson)) return statusOnly(Reply::kBadRequest);
    std::lock_guard<std::mutex> lock(dbMutex_);
    return router_.answer(params, db_, clock_.now(), settings_.sessionSeconds).json();
}

void GameServer::withDatabase(const std::function<void(Database&)>& look) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    look(db_);
}

GameServer::Response GameServer::enciphered(const std::string& json) const {
    return {200, PayloadCipher::encrypt(settings_.payloadKey, json)};
}

GameServer::Response GameServer::play(const Fault& fault, const std::string& json) const {
    switch (fault.kind) {
        case Fault::Kind::Http:
            return {fault.value, ""};
        case Fault::Kind::Status:
            return enciphered(statusOnly(fault.value));
        case Fault::Kind::Garbage:
            return {200, "<html>not a reply</html>"};
        case Fault::Kind::Tampered: {
            Response response = enciphered(json);
            // One character of the sealed text changes: the tag no longer fits.
            const size_t at = response.body.size() / 2;
            response.body[at] = response.body[at] == 'A' ? 'B' : 'A';
            return response;
        }
        case Fault::Kind::Delay:
        default:
            return enciphered(json);
    }
}

void GameServer::addControl() {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const bool done = control(request.path, request.body);
        response.status = done ? 200 : 400;
        response.set_content(done ? "ok" : "bad control request", "text/plain");
    };
    for (const char* path :
         {"/control/fault", "/control/faults/clear", "/control/clock", "/control/expire-sessions"})
        http_.Post(path, handler);
}

// Control requests are JSON objects: {"cmd", "kind", "value", "times", "after"} for a fault,
// {"advance": seconds} or {"pin": epoch second} for the clock, {"useridx"} (or nothing, for
// everyone) to end sessions.
bool GameServer::control(const std::string& path, const std::string& body) {
    rapidjson::Document request;
    request.Parse<rapidjson::kParseIterativeFlag>(body.empty() ? "{}" : body.c_str());
    if (request.HasParseError() || !request.IsObject()) return false;
    if (path == "/control/faults/clear") {
        faults_.clear();
        return true;
    }
    if (path == "/control/fault") {
        Fault fault;
        fault.command = textMember(request, "cmd");
        if (fault.command.empty() || !Fault::kindFromName(textMember(request, "kind"), fault.kind))
            return false;
        fault.value = static_cast<int>(numberMember(request, "value", 0));
        fault.times = static_cast<int>(numberMember(request, "times", -1));
        fault.afterApplying = numberMember(request, "after", 0) == 1;
        faults_.add(fault);
        return true;
    }
    if (path == "/control/clock") {
        clock_.advance(numberMember(request, "advance", 0));
        if (request.HasMember("pin")) clock_.pin(numberMember(request, "pin", 0));
        return true;
    }
    if (path == "/control/expire-sessions") {
        std::lock_guard<std::mutex> lock(dbMutex_);
        PlayerStore store(db_);
        return store.expireSessions(numberMember(request, "useridx", 0));
    }
    return false;
}

void GameServer::logAnswer(const std::string& cmd, int status, double milliseconds) {
    if (!settings_.verbose || !log_) return;
    std::lock_guard<std::mutex> lock(logMutex_);
    // A name the sender chose goes to the log only when it is one of the commands.
    *log_ << (router_.knows(cmd) ? cmd : "(unknown command)") << " " << status << " "
          << static_cast<int>(milliseconds * 1000) / 1000.0 << " ms\n";
}

}  // namespace gkserver
