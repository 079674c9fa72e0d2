/*
 * Runs HTTP requests side by side on one libcurl multi handle, driven without blocking by the
 * scheduler's update. send queues a Transfer, pump advances them all, marks the ended ones through
 * finish, then detaches each and hands its result to the request's completion. Completions
 * therefore run from pump, never inside send. Cancelling detaches the transfer and drops the
 * completion uncalled.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace loom {

// One request on its way: the libcurl handle, the buffers libcurl writes into, and the outcome
// kept until delivery. It must stay at one address while the handle is live, because the handle
// holds pointers to it, to body and to errorBuffer; transfers_ therefore stores it by unique_ptr.
struct HttpClient::Transfer {
    uint64_t id = 0;
    RefPtr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool finished = false;
    bool hasResponse = false;
    long status = 0;
    bool failed = false;
    std::string error;

    ~Transfer() {
        // The handle refers to the header list, so it goes first.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
// Ids are not reused, so one held across callbacks cannot come to mean another transfer.
uint64_t g_nextTransferId = 1;

std::string lowered(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    size_t bytes = size * count;
    body->insert(body->end(), data, data + bytes);
    // Any other count would make libcurl abort the transfer with a write error.
    return bytes;
}

// Rounds up so that a tiny positive time-out does not become 0, which libcurl takes as its
// default: 0.0004 s gives 1 ms. Zero, negative and NaN use the fallback.
long millis(float seconds, float fallback) {
    if (!(seconds > 0)) seconds = fallback;
    return long(std::ceil(double(seconds) * 1000.0));
}

// The low-speed time takes whole seconds, and 0 would switch the check off; 2.1 becomes 3.
long wholeSeconds(float seconds, float fallback) {
    if (!(seconds > 0)) seconds = fallback;
    return std::max(1L, long(std::ceil(double(seconds))));
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient* instance = Director::clearedOnReset(new HttpClient(), &HttpClient::cancelAll);
    return instance;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::isUrlAllowed(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool allowed = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        // A part that could not be read stays null, which lowered turns into an empty string, so
        // the address is refused.
        std::string s = lowered(scheme), h = lowered(host);
        allowed = !h.empty() && (s == "https" || (s == "http" && isLoopbackHost(h)));
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return allowed;
}

void HttpClient::ensureScheduled() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Asked on every send; hasUpdate keeps a second registration from pumping twice per update.
    if (!scheduler->hasUpdate(this)) scheduler->scheduleUpdate([this](float) { pump(); }, this, 0, false);
}

bool HttpClient::start(Transfer& t) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    t.easy = easy;
    HttpRequest& r = *t.request;
    curl_easy_setopt(easy, CURLOPT_URL, r.getUrl().c_str());
    // Lets pump find the Transfer again from the bare handle in a libcurl message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // isUrlAllowed sees only the first address, so redirects get their own limit: https alone,
    // even when the request began as local http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Talking to this machine never goes through a proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(r.getConnectTimeout(), 60));
    // Silence for the read time-out (under one byte a second) ends the transfer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, wholeSeconds(r.getReadTimeout(), 60));
    if (r.getMethod() == HttpRequest::Method::Post) {
        // No "Expect: 100-continue" round trip for larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");
        // libcurl does not copy the list, which is why the Transfer owns it until the handle is
        // gone.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it the
        // body would be cut at its first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.getBody().size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.getBody().c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    return curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) == CURLM_OK;
}

bool HttpClient::send(HttpRequest* request) {
    // A request can be in flight only once at a time, and one that was cancelled is not taken.
    if (!request || request->inFlight_ || request->cancelled_) return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = g_nextTransferId++;
    transfer->request = request;
    request->inFlight_ = true;
    // A refused address still returns true: it is queued as already finished, and the caller
    // learns of the failure through the completion in a later pump.
    if (!isUrlAllowed(request->getUrl())) {
        transfer->finished = true;
        transfer->failed = true;
        transfer->error = "address not allowed: " + request->getUrl();
    } else if (!multi_ || !start(*transfer)) {
        transfer->finished = true;
        transfer->failed = true;
        transfer->error = "could not start the transfer";
        // This handle never joined the multi handle; clearing it keeps detach from trying to
        // remove it.
        if (transfer->easy) {
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
    }
    transfers_.push_back(std::move(transfer));
    ensureScheduled();
    return true;
}

std::unique_ptr<HttpClient::Transfer> HttpClient::detach(Transfer* transfer) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; });
    if (it == transfers_.end()) return nullptr;
    std::unique_ptr<Transfer> owned = std::move(*it);
    transfers_.erase(it);
    if (owned->easy) {
        // libcurl wants a handle taken out of the multi handle before it is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), owned->easy);
        curl_easy_cleanup(owned->easy);
        owned->easy = nullptr;
    }
    // Cleared before the completion runs, so the completion may send the same request again.
    owned->request->inFlight_ = false;
    return owned;
}

void HttpClient::cancel(HttpRequest* request) {
    if (!request) return;
    request->cancelled_ = true;
    // The completion goes last, once the transfer is gone: what it holds may cancel this same
    // request on its way out, which must then find nothing left to do.
    HttpRequest::Completion dropping = std::move(request->completion_);
    request->completion_ = nullptr;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [request](const std::unique_ptr<Transfer>& t) { return t->request == request; });
    // A request that is not in flight is just marked cancelled and loses its completion.
    if (it == transfers_.end()) return;
    // May release the last reference to the request.
    std::unique_ptr<Transfer> dropped = detach(it->get());
}

void HttpClient::cancelAll() {
    // cancel erases from transfers_, so the requests are gathered first; the references also keep
    // each one alive until its turn.
    std::vector<RefPtr<HttpRequest>> requests;
    for (auto& t : transfers_) requests.push_back(t->request);
    for (auto& r : requests) cancel(r.get());
}

void HttpClient::finish(Transfer* t, int curlCode) {
    t->finished = true;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
    // Status 0 means no HTTP response arrived. An error status such as 404 still has a response
    // and does not count as failed, since libcurl reports the transfer itself as done.
    t->hasResponse = t->status > 0;
    t->failed = curlCode != CURLE_OK;
    if (t->failed)
        t->error = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(CURLcode(curlCode));
}

// Takes the transfer over after detach, so its reference keeps the request alive through the
// callback even if the completion lets go of its own.
void HttpClient::deliver(std::unique_ptr<Transfer> t) {
    HttpRequest* request = t->request.get();
    if (request->cancelled_ || !request->completion_) return;
    // A copy: the completion may cancel or resend its own request.
    HttpRequest::Completion completion = request->completion_;
    HttpResponse response;
    response.request = request;
    response.tag = request->getTag();
    response.hasResponse = t->hasResponse;
    response.status = t->status;
    response.failed = t->failed;
    response.body = std::move(t->body);
    response.error = t->error;
    completion(response);
}

void HttpClient::pump() {
    // A completion that leads back into pump returns here, so the delivery loop never nests.
    if (pumping_ || transfers_.empty()) return;
    pumping_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        // This loop only marks transfers as finished; handles are removed later, so no callback
        // runs while messages are being read.
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        int code = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
        if (transfer) finish(transfer, code);
    }
    // Completions may send, cancel or finish other requests: walk by id, never by pointer.
    std::vector<uint64_t> ready;
    // Also picks up the transfers that send queued as failed. Requests sent by a completion are
    // not in this list and wait for a later pump.
    for (auto& t : transfers_)
        if (t->finished) ready.push_back(t->id);
    for (uint64_t id : ready) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
        // An earlier completion in this round cancelled it.
        if (it == transfers_.end()) continue;
        deliver(detach(it->get()));
    }
    pumping_ = false;
}

}  // namespace loom
