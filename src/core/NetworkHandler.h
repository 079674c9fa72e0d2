#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "core/NetworkRequest.h"
#include "core/NetworkState.h"
#include "engine/core/Ref.h"

namespace loom {
struct HttpResponse;
}

// The server request queue. Screens and services hand it their requests; every 0.5 s it sends the
// oldest waiting one, one at a time, after bringing the server up to date with what the local store
// changed offline ("mobile/sync") and signing in again when the session is unknown or expired.
// Without a connection the local store answers. Failed replies are resent twice, then answered
// locally or turned into the lost-connection notices the game manager shows.
class NetworkHandler : public loom::Ref {
public:
    static constexpr int m_ProcessingMaxCount = 1;
    static constexpr int m_FailMaxCount = 3;
    static constexpr int m_ReconnectMaxCount = 3;
    // 1 while a lost-connection notice waits for the player: the poll does nothing.
    static int m_ReconnectStatus;

    static NetworkHandler* getInstance();

    // At launch, and when the player restarts after a lost connection: the queue is emptied (the
    // replies of dropped requests are never heard) and the counts start over.
    void initNetwork();
    void reset();
    // The player chose retry on the lost-connection notice.
    void reconnect();
    bool hasQueue() const { return !queue.empty(); }
    // Queues the request; it goes out at a later poll.
    void sendRequest(NetworkRequest* request);

    // The envelope of `NetworkRequest::send`.
    void transmit(NetworkRequest* request);
    void onHttpRequestCompleted(NetworkRequest* request, const loom::HttpResponse& response);
    void onFailure(NetworkRequest* request);
    void onCheckQueue();
    void onSyncCompleted(bool ok, const rapidjson::Document& reply);
    void onLoginCompleted(bool ok, const rapidjson::Document& reply);

    // An HTTPS address whose path is "/api/interface.php", from the build settings.
    std::string endpointUrl;
    // Waiting, in-flight and answered requests, oldest first.
    std::vector<loom::RefPtr<NetworkRequest>> queue;
    std::string sessionKey;
    int failCount = 0;       // failed replies in a row
    int reconnectCount = 0;  // retries the player chose since the last good reply
    NetworkState state = NET_READY;
    int progressWatch = 0;  // counts polls after a retry, to take the loading overlay away
    // Set by the purchase flow: a request that cannot do without the server met no connection, so
    // no purchase is in progress any more.
    std::function<void()> clearPurchaseInProgress;
    // The last sign-in found no server. A player who never signed in has no ids to sync with, so
    // until a sign-in succeeds the local store answers the queue instead of a sign-in on every poll.
    bool signInFailed = false;
    // Sign-ins ("mobile/connect", "login") the queue has made since a request last got through.
    // A server that keeps giving no usable session gets three, then the restart notice.
    int signInTries = 0;
    // Runs after each sign-in and each synchronisation the server accepted; the purchase flow
    // sends the store receipts that still wait for the server.
    std::function<void()> afterSignInOrSync;

private:
    NetworkHandler();
    void schedulePoll();
    void startOver();
    void clearQueue();
    bool isQueued(const NetworkRequest* request) const;

    void post(NetworkRequest* request);
    void answerOffline(NetworkRequest* request);
    void answerLocally(NetworkRequest* request);
    void onUnreachable(NetworkRequest* request);
    void onSessionExpired(NetworkRequest* request);
    void onAnswered(NetworkRequest* request, const rapidjson::Document& reply);
    void raiseLostConnect(NetworkRequest* request, bool forGood);

    void watchProgress();
    bool needsSync();
    void serveQueue();
    void startSync();
    void startConnect();
    void startLogin();
    bool takeSignInTry();
    void signedInOrSynced();
    void sendQueueCommand(NetworkRequest* request);
    void resumeQueueCommand();

    // The sync or login the queue sent and has not heard back from.
    loom::RefPtr<NetworkRequest> queueCommand;
};
