/*
 * Runs a scripted HTTP server on a loopback port, with the accept loop on its own thread. A POST
 * is deciphered and recorded, matched by command to its scripted or default reply, held if the
 * reply asks for it, then sent. The handler threads and the test thread share the records, scripts
 * and hold counters, all under one mutex.
 */
#include "LoopbackGameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "common/FormBody.h"
#include "common/PayloadCipher.h"

LoopbackGameServer::LoopbackGameServer(const std::string& key) : key_(key) {
    // One request per connection, so stopping never waits for an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    server_.Post("/api/interface.php", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // Binding comes before the thread starts, so the port is known by the time endpoint() is
    // called. The loop below then keeps the constructor from returning until requests can be
    // served.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackGameServer::~LoopbackGameServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a handler that has just checked the wait condition can't miss the
        // wake-up. Held handlers must return before the join can finish.
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

std::string LoopbackGameServer::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/interface.php";
}

std::string LoopbackGameServer::closedEndpoint() {
    // A port the system handed out and took back: nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is still zero here, which asks the system for a free one; getsockname() reads back
    // which it gave.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/interface.php";
}

void LoopbackGameServer::script(const std::string& cmd, const std::vector<ServerReply>& replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ServerReply& reply : replies) scripts_[cmd].push_back(reply);
}

void LoopbackGameServer::setDefault(const std::string& cmd, const ServerReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaults_[cmd] = reply;
}

void LoopbackGameServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Covers the holds taken so far and no later ones. With tickets 0 and 1 out, holdsTaken_
        // is 2 and both pass (2 > 0, 2 > 1); the next hold gets ticket 2 and waits.
        holdsReleased_ = holdsTaken_;
    }
    released_.notify_all();
}

std::vector<ReceivedRequest> LoopbackGameServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::string> LoopbackGameServer::commands() const {
    std::vector<std::string> names;
    // received() takes the lock and returns a copy. Locking here as well would deadlock, as the
    // mutex is not recursive.
    for (const ReceivedRequest& request : received()) names.push_back(request.cmd);
    return names;
}

int LoopbackGameServer::heldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
}

ReceivedRequest LoopbackGameServer::read(const std::string& body) const {
    ReceivedRequest request;
    request.body = body;
    std::string cipher;
    if (!FormBody::decode(body, cipher)) return request;
    if (!PayloadCipher::decrypt(key_, cipher, request.json)) return request;
    request.deciphered = true;
    if (!request.parse(request.json)) return request;
    request.cmd = request.get("cmd");
    return request;
}

// The caller holds mutex_.
ServerReply LoopbackGameServer::nextReply(const std::string& cmd) {
    std::deque<ServerReply>& script = scripts_[cmd];
    if (!script.empty()) {
        ServerReply reply = script.front();
        script.pop_front();
        return reply;
    }
    auto fallback = defaults_.find(cmd);
    return fallback == defaults_.end() ? ServerReply() : fallback->second;
}

void LoopbackGameServer::waitForRelease(std::unique_lock<std::mutex>& lock) {
    const int ticket = holdsTaken_++;
    ++holding_;
    // Waiting gives up the mutex, so the test can still call received(), heldCount() and
    // release(). After 20 seconds the reply goes out anyway.
    released_.wait_for(lock, std::chrono::seconds(20), [&] { return stopping_ || holdsReleased_ > ticket; });
    --holding_;
}

void LoopbackGameServer::handle(const httplib::Request& httpRequest, httplib::Response& response) {
    ReceivedRequest request = read(httpRequest.body);
    ServerReply reply;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Recorded before any hold, so a test sees a request whose reply is still held back.
        received_.push_back(request);
        reply = nextReply(request.cmd);
        if (reply.held) waitForRelease(lock);
    }
    response.status = reply.httpStatus;
    response.set_content(reply.enciphered ? PayloadCipher::encrypt(key_, reply.text) : reply.text,
                         "text/plain");
}
