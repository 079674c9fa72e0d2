#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "core/RequestStatus.h"
#include "engine/core/Ref.h"

namespace loom {
class HttpRequest;
}

// What a request's sender hears: (true, the server's reply) or (false, an empty object) when the
// local store answered instead. Runs on the main thread.
using NetworkCallback = std::function<void(bool ok, const rapidjson::Document& reply)>;

// One exchange with the game server: a command, its text parameters and the callable that takes
// the reply. Every screen and service that talks to the server builds one and hands it to
// `NetworkHandler::sendRequest`; the handler's own commands are sent at once with `send`.
//
// A callback that refers to a screen must find it alive when the reply comes, even after the
// screen has closed: name the screen with `setOwner` (or capture a RefPtr to it).
class NetworkRequest : public loom::Ref {
public:
    // Parameters start as {"cmd": command}; never null.
    static NetworkRequest* create(const std::string& command, NetworkCallback callback, bool OfflineCapable);
    virtual bool init();
    // A request that goes away stops its transfer, so no completion can reach it.
    ~NetworkRequest() override;

    // Appends key = value as a text member, in call order; an existing key is not looked for.
    void addParams(const std::string& key, const std::string& value);
    // Gives the member `key` this text, where it stands; appended when there is none.
    void setParam(const std::string& key, const std::string& value);
    // Sends now, past the queue.
    void send();
    // Kept alive until the callback has run or the request is dropped.
    void setOwner(loom::Ref* owner);

    // The parameters as compact JSON text, as they go to the cipher.
    std::string paramsText() const;
    // The text member `key` of the parameters (the last copy when repeated), "" without one.
    std::string getParam(const std::string& key) const;

    std::string cmd;
    rapidjson::Document params;
    NetworkCallback callback;
    bool offlineCapable = false;
    // Not offline-capable, yet told (false, an empty object) once the offline notice is up, so a
    // screen that waits on the answer can close instead of waiting for ever.
    bool hearsOffline = false;
    RequestStatus status = REQUEST_QUEUED;

private:
    friend class NetworkHandler;
    NetworkRequest() = default;

    // Hands the outcome to the callback once, then lets the owner go.
    void deliver(bool ok, const rapidjson::Document& reply);
    // Stops the transfer in flight, if any; its completion will not run.
    void cancelTransfer();

    loom::RefPtr<loom::HttpRequest> transfer;
    loom::RefPtr<loom::Ref> owner;
};
