#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/PayloadCipher.h"
#include "common/RequestParams.h"

// One request as the server read it: its text members in order (`members`), as the game server
// reads them.
struct ReceivedRequest : RequestParams {
    std::string body;  // the form body as it came
    bool deciphered = false;
    std::string json;  // the deciphered parameters
    std::string cmd;

    // The last copy of the member, "" without one.
    std::string param(const std::string& key) const { return get(key); }
};

// One scripted answer.
struct ServerReply {
    int httpStatus = 200;
    std::string text = "{\"packet_status\":0}";
    bool enciphered = true;  // false: the body goes out as it stands
    bool held = false;       // waits until the test releases it

    static ServerReply json(const std::string& text) {
        ServerReply reply;
        reply.text = text;
        return reply;
    }
    static ServerReply status(int code) {
        ServerReply reply;
        reply.httpStatus = code;
        return reply;
    }
    static ServerReply raw(const std::string& body) {
        ServerReply reply;
        reply.text = body;
        reply.enciphered = false;
        return reply;
    }
    static ServerReply heldBack(const std::string& text = "{\"packet_status\":0}") {
        ServerReply reply = json(text);
        reply.held = true;
        return reply;
    }
};

// A scripted game server on a loopback port, on its own thread, for the tests that need a peer's
// every answer in hand: it reads the envelope ("params=" and the URL-encoded ciphertext of the
// JSON parameters) with the shared payload cipher, records every request, and answers each
// command from its script, then with {"packet_status":0}. The real game server is server/.
class LoopbackGameServer {
public:
    explicit LoopbackGameServer(const std::string& key = PayloadCipher::kDefaultKey);
    ~LoopbackGameServer();

    std::string endpoint() const;
    // An endpoint on which nothing listens: every request gets no response.
    static std::string closedEndpoint();

    // The command's next replies, in turn (after those already scripted).
    void script(const std::string& cmd, const std::vector<ServerReply>& replies);
    // What the command answers once its script is used up.
    void setDefault(const std::string& cmd, const ServerReply& reply);
    // Lets every held reply go.
    void release();

    std::vector<ReceivedRequest> received() const;
    std::vector<std::string> commands() const;
    int heldCount() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    ReceivedRequest read(const std::string& body) const;
    ServerReply nextReply(const std::string& cmd);
    void waitForRelease(std::unique_lock<std::mutex>& lock);

    std::string key_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<ReceivedRequest> received_;
    std::map<std::string, std::deque<ServerReply>> scripts_;
    std::map<std::string, ServerReply> defaults_;
    int holdsTaken_ = 0;
    int holdsReleased_ = 0;
    int holding_ = 0;
    bool stopping_ = false;
};
