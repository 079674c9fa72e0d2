#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "EngineTestSupport.h"
#include "support/FramePump.h"

namespace {

using loom::HttpClient;
using loom::HttpRequest;
using loom::HttpResponse;

// A loopback server on its own thread with scripted replies. "/slow" holds its reply until the
// test releases it (or ten seconds pass).
class LoopbackServer {
public:
    LoopbackServer() {
        // One request per connection, so stopping never waits for an idle kept-alive one.
        server_.set_keep_alive_max_count(1);
        // Echoes the body and its content type, so one string comparison shows both what was sent
        // and how it was labelled.
        server_.Post("/api/interface.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got:" + req.body + " type:" + req.get_header_value("Content-Type"),
                            "text/plain");
        });
        // Reads picture when the request comes in, not when the route is set up. No lock guards
        // it, so a test must fill it before sending.
        server_.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(picture.begin(), picture.end()), "image/png");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so once a test sees a hit it knows the request has left the
            // client and reached this handler.
            ++slowHits;
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate lets a reply through at once if the release came first, and sends a
            // spurious wake-up back to waiting.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so port_ is settled by the time url() can be
        // called. The loop below then holds the constructor until the server is really listening.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The release must come first: a handler still held in "/slow" would otherwise keep the
    // shutdown waiting for up to ten seconds. The join must finish before the members go, because
    // handlers use the mutex and the condition.
    ~LoopbackServer() {
        releaseSlow();
        server_.stop();
        thread_.join();
    }

    // The flag is never set back, so after the first call "/slow" answers without waiting. Setting
    // it under the mutex keeps a handler that has just tested it from missing the notification.
    void releaseSlow() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    std::vector<uint8_t> picture;
    std::atomic<int> slowHits{0};

private:
    httplib::Server server_;
    // Started in the constructor's body, when the members declared below it already exist.
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// What a completion saw.
struct Completed {
    // Empty until a completion has run, so tests look inside only after the pump has reported a
    // call.
    std::optional<HttpResponse> response;
    std::thread::id thread;
    bool insideFrame = false;
    // A count rather than a flag, so that a second completion for one send would show.
    int calls = 0;
};

class HttpClientTest : public gktest::EngineTest {
protected:
    // Returns a request that is not sent yet. Its completion captures out by reference, so the
    // record has to outlive any moment at which the completion could still run.
    HttpRequest* request(const std::string& url, Completed& out,
                         HttpRequest::Method method = HttpRequest::Method::Get) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setMethod(method);
        r->setCompletion([&out](const HttpResponse& response) {
            out.response = response;
            out.thread = std::this_thread::get_id();
            // A delta time above zero is taken as the sign that the call came from within a
            // running frame.
            out.insideFrame = loom::Director::getInstance()->getDeltaTime() > 0;
            ++out.calls;
        });
        return r;
    }

    static bool pumpUntil(const std::function<bool()>& done, int frameCap = 20000) {
        return gktest::pumpFramesUntil(done, frameCap);
    }

    // The condition never holds, so the cap becomes the number of frames: pumpFrames(300) gives a
    // stray completion 300 frames in which to show up.
    static void pumpFrames(int count) {
        pumpUntil([] { return false; }, count);
    }
};

TEST_F(HttpClientTest, APostCompletesOnTheMainThreadInsideTheFrameLoop) {
    LoopbackServer server;
    Completed done;
    HttpRequest* post = request(server.url("/api/interface.php"), done, HttpRequest::Method::Post);
    // Already percent-encoded. The echo must still contain %2F, which shows that the client
    // neither decodes nor encodes the body again.
    post->setBody("params=abc%2Fdef");
    post->setTag("mobile/connect");
    post->setConnectTimeout(60);
    post->setReadTimeout(60);
    ASSERT_TRUE(HttpClient::getInstance()->send(post));
    EXPECT_FALSE(HttpClient::getInstance()->send(post)) << "already in flight";
    // No frame has been pumped since the send, so any call counted here would have come from send
    // itself.
    EXPECT_EQ(done.calls, 0) << "never from inside send";

    ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_TRUE(done.insideFrame);
    const HttpResponse& r = *done.response;
    EXPECT_TRUE(r.hasResponse);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.tag, "mobile/connect");
    // The test sets no content type, so the form type expected here is the client's default for a
    // post.
    EXPECT_EQ(r.bodyText(), "got:params=abc%2Fdef type:application/x-www-form-urlencoded");
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, AGetBringsTheBodyBytesAndItsStatus) {
    LoopbackServer server;
    ASSERT_TRUE(gktest::writePng(path("photo.png"), 50, 50));
    // Reads the file back to have the exact bytes for comparing with the downloaded body.
    server.picture = loom::FileUtils::getInstance()->getDataFromFile("photo.png");

    struct Case {
        const char* path;
        long status;
    };
    // The 404 case separates "the server said no" from "the transfer failed": it carries a status
    // and a body like the 200 and is not marked failed.
    for (const Case& c : {Case{"/picture", 200}, Case{"/missing", 404}}) {
        SCOPED_TRACE(c.path);
        Completed done;
        ASSERT_TRUE(HttpClient::getInstance()->send(request(server.url(c.path), done)));
        ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
        EXPECT_TRUE(done.response->hasResponse);
        EXPECT_FALSE(done.response->failed) << "an answer that arrived whole is no failure";
        EXPECT_EQ(done.response->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(done.response->body, server.picture);
            auto* texture =
                loom::TextureCache::getInstance()->addImageData(done.response->body, server.url(c.path));
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getPixelsWide(), 50);
        } else {
            EXPECT_EQ(done.response->bodyText(), "no such thing");
        }
    }
}

TEST_F(HttpClientTest, ASilentServerTimesOutAsAFailure) {
    LoopbackServer server;
    Completed done;
    HttpRequest* slow = request(server.url("/slow"), done);
    // Far shorter than the handler's ten-second hold, and the test releases nothing before the
    // completion, so the client has to give up by itself.
    slow->setReadTimeout(1);
    ASSERT_TRUE(HttpClient::getInstance()->send(slow));
    ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
    EXPECT_TRUE(done.response->failed);
    EXPECT_FALSE(done.response->hasResponse);
    // With no reply there is no HTTP status, and the field stays at 0.
    EXPECT_EQ(done.response->status, 0);
    EXPECT_FALSE(done.response->error.empty());
    EXPECT_TRUE(done.insideFrame);
}

TEST_F(HttpClientTest, NobodyListeningIsAFailure) {
    int port = 0;
    {
        // Lives just long enough to yield a port number; when the block ends, its listener has
        // stopped.
        LoopbackServer gone;
        port = gone.port();
    }
    Completed done;
    HttpRequest* r = request("http://127.0.0.1:" + std::to_string(port) + "/api/interface.php", done,
                             HttpRequest::Method::Post);
    r->setConnectTimeout(2);
    ASSERT_TRUE(HttpClient::getInstance()->send(r));
    ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
    EXPECT_TRUE(done.response->failed);
    EXPECT_FALSE(done.response->hasResponse);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCompletes) {
    LoopbackServer server;
    Completed done;
    // Held by a RefPtr because the test still reads and resends the request after the cancel and
    // many frames later.
    loom::RefPtr<HttpRequest> slow = request(server.url("/slow"), done);
    ASSERT_TRUE(HttpClient::getInstance()->send(slow.get()));
    // Waits for the handler, so that the cancel hits a transfer already under way and not one
    // still waiting to start.
    ASSERT_TRUE(pumpUntil([&] { return server.slowHits.load() > 0; }));
    slow->cancel();
    EXPECT_TRUE(slow->isCancelled());
    EXPECT_FALSE(slow->isInFlight());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    // Lets the late reply go out after the cancel. If the transfer were still alive, its
    // completion would run during the frames that follow.
    server.releaseSlow();
    pumpFrames(300);
    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(HttpClient::getInstance()->send(slow.get())) << "a cancelled request stays cancelled";
}

// A screen element that downloads something and cancels when it goes away.
class Downloader : public loom::Node {
public:
    static Downloader* create(const std::string& url, int* completions) {
        auto* node = new Downloader();
        node->autorelease();
        node->request_ = HttpRequest::create();
        node->request_->setUrl(url);
        // Captures the node as a plain pointer. A counted reference would close a circle of node,
        // request and completion, and the node would never be destroyed.
        node->request_->setCompletion([node, completions](const HttpResponse&) {
            ++*completions;
            node->setTag(99);  // would touch a dead node if the completion ever ran late
        });
        HttpClient::getInstance()->send(node->request_.get());
        return node;
    }
    // This cancel is what makes the plain pointer in the completion valid: once the node is gone,
    // the completion must not run.
    ~Downloader() override {
        if (request_) request_->cancel();
    }

private:
    loom::RefPtr<HttpRequest> request_;
};

TEST_F(HttpClientTest, AnOwnerThatGoesAwayTakesItsCompletionWithIt) {
    LoopbackServer server;
    int completions = 0;
    loom::Scene* scene = runScene();
    scene->addChild(Downloader::create(server.url("/slow"), &completions), 0, 7);
    ASSERT_TRUE(pumpUntil([&] { return server.slowHits.load() > 0; }));
    scene->removeChildByTag(7);  // the last reference: the owner dies here
    server.releaseSlow();
    pumpFrames(300);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

// The request queue's shape: the completion holds the only reference to the sender, and the
// sender cancels its transfer when it goes. Dropping the completion on a cancel (or on the reset
// that cancels everything in flight) must not run into a second cancel of the same request.
class CancellingSender : public loom::Ref {
public:
    // Runs when the completion holding the last reference is dropped, which can be in the middle
    // of the cancel of that same request. The second cancel must then do nothing.
    ~CancellingSender() override {
        if (transfer) transfer->cancel();
    }
    loom::RefPtr<HttpRequest> transfer;
};

TEST_F(HttpClientTest, ACompletionWhoseOwnerCancelsOnItsWayOutIsDroppedOnce) {
    for (const bool byReset : {false, true}) {
        SCOPED_TRACE(byReset ? "reset with the request in flight" : "the request cancelled");
        LoopbackServer server;
        loom::RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(server.url("/slow"));
        {
            // The block drops the local reference at its end, leaving the completion's copy as the
            // sender's sole owner.
            loom::RefPtr<CancellingSender> sender(new CancellingSender());
            // Gives up the reference that came with new; the RefPtr has taken its own.
            sender->release();
            sender->transfer = request;
            // Closes a circle on purpose: the sender holds the request, whose completion holds the
            // sender. Dropping the completion breaks it.
            request->setCompletion([sender](const HttpResponse&) {});
        }
        ASSERT_TRUE(HttpClient::getInstance()->send(request.get()));
        ASSERT_TRUE(pumpUntil([&] { return server.slowHits.load() > 0; }));
        // Both routes must leave the same state: the request cancelled and nothing pending.
        if (byReset)
            loom::Director::getInstance()->reset();
        else
            request->cancel();
        EXPECT_TRUE(request->isCancelled());
        EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
        server.releaseSlow();
    }
}

TEST_F(HttpClientTest, ACompletionMaySendItsRequestAgain) {
    LoopbackServer server;
    int tries = 0;
    long lastStatus = 0;
    HttpRequest* retry = HttpRequest::create();
    retry->setUrl(server.url("/missing"));
    retry->setCompletion([&](const HttpResponse& r) {
        lastStatus = r.status;
        // Sends from inside the request's own completion, so the client must have stopped counting
        // it as in flight before making the call. Calls 1, 2 and 3 send again and call 4 does not.
        if (++tries < 4) HttpClient::getInstance()->send(r.request);
    });
    ASSERT_TRUE(HttpClient::getInstance()->send(retry));
    ASSERT_TRUE(pumpUntil([&] { return tries == 4; }));
    EXPECT_EQ(lastStatus, 404);
    // Twenty more frames would bring out a fifth call if the last completion had left a transfer
    // behind.
    pumpFrames(20);
    EXPECT_EQ(tries, 4);
}

// A loopback https server whose certificate nobody signed.
class SelfSignedServer {
public:
    // Builds a certificate valid from now for 3600 seconds, then starts the server as
    // LoopbackServer does. The key and certificate must be complete before SSLServer receives
    // them.
    SelfSignedServer() : key_(EVP_RSA_gen(2048)), cert_(X509_new()) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the signature uses the certificate's own key,
        // which makes it self-signed. Signing comes last because the signature covers the fields
        // set before it.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The key and certificate are released by hand, and only after the join, when the listener
    // thread can no longer be using them.
    ~SelfSignedServer() {
        server_->stop();
        thread_.join();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/hello"; }
    std::atomic<int> hits{0};

private:
    EVP_PKEY* key_;
    X509* cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(HttpClientTest, AnUntrustedCertificateFailsTheRequest) {
    SelfSignedServer server;
    Completed done;
    ASSERT_TRUE(HttpClient::getInstance()->send(request(server.url(), done)));
    ASSERT_TRUE(pumpUntil([&] { return done.calls > 0; }));
    EXPECT_TRUE(done.response->failed);
    EXPECT_FALSE(done.response->hasResponse);
    // Looks for the reason in the error text, so that a refused connection or a timeout cannot
    // pass for a rejected certificate.
    EXPECT_NE(done.response->error.find("certificate"), std::string::npos) << done.response->error;
    EXPECT_EQ(server.hits.load(), 0) << "no request reached the handler";
}

TEST_F(HttpClientTest, PlainHttpIsOnlyForThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://game.example/api/interface.php", true},
        {"https://graph.example/123/picture?type=square", true},
        {"http://127.0.0.1:8080/api/interface.php", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:9000/x", true},
        {"HTTP://127.0.0.1/x", true},
        {"http://game.example/api/interface.php", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://localhost.evil.example/x", false},
        {"http://evil.example/?host=127.0.0.1", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/x", false},
        {"", false},
        {"not a url", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::isUrlAllowed(c.url), c.allowed) << c.url;
}

TEST_F(HttpClientTest, ARefusedAddressFailsInALaterFrameUnlessCancelled) {
    Completed refused;
    // send still returns true for a forbidden address. The refusal arrives through the completion,
    // one frame later, so callers handle it like any other failure.
    ASSERT_TRUE(HttpClient::getInstance()->send(request("http://game.example/api/interface.php", refused)));
    EXPECT_EQ(refused.calls, 0);
    frames(1);
    ASSERT_EQ(refused.calls, 1);
    EXPECT_TRUE(refused.response->failed);
    EXPECT_FALSE(refused.response->hasResponse);
    EXPECT_NE(refused.response->error.find("not allowed"), std::string::npos);

    Completed dropped;
    HttpRequest* r = request("http://game.example/", dropped);
    ASSERT_TRUE(HttpClient::getInstance()->send(r));
    // Cancelled before a frame has run, so the failure already waiting for delivery must be
    // dropped too.
    r->cancel();
    frames(5);
    EXPECT_EQ(dropped.calls, 0);
}

}  // namespace
