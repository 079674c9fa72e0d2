/*
 * Drives many simulated players against a server at once, one thread and one HTTP client each, and
 * sums up what they saw. LoadRun::run gives each LoadClient a ClientTally of its own, so the
 * threads count without a lock and share only the StartLine; the tallies are read after the last
 * join. A client signs in, waits at the line for the others, reads its friends and then plays its
 * rounds. Requests go through timed(), which records the duration and decides whether the answer
 * counts as an error.
 */
#include "server/load/LoadRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/load/EnvelopeClient.h"

namespace gkserver {

namespace {

using Clock = std::chrono::steady_clock;

// What one client did and saw.
struct ClientTally {
    // One entry per request, failed ones included, so the sizes of these lists also add up to the
    // request count.
    std::vector<double> milliseconds;
    int64_t errors = 0;
    std::vector<std::string> errorSamples;
    bool signedIn = false;
    std::string userId;
    std::string userIdx;
    int64_t stagesCleared = 0;
    // The accepted start counts one and each accepted update another, so a round without failures
    // adds 4.
    int64_t stepStarts = 0;
    int64_t wandsSent = 0;
    int64_t wandsClaimed = 0;
};

// Every client signs in before any plays, so the others are among its friends.
class StartLine {
public:
    // `clients` must equal the number of threads that will call arrive().
    explicit StartLine(int clients) : waiting_(clients) {}

    // Blocks until as many threads have arrived as the line was built for. A thread that never
    // came would hold the others here for good, so a client arrives even when its sign-in failed.
    void arrive() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--waiting_ <= 0) {
            open_.notify_all();
        } else {
            // The predicate is checked under the mutex, so a spurious wakeup goes back to waiting.
            open_.wait(lock, [this] { return waiting_ <= 0; });
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    int waiting_;
};

// Keeps the settings and the tally by reference: both must outlive the client, and the tally must
// not move while it runs.
class LoadClient {
public:
    LoadClient(const LoadRun::Settings& settings, int number, ClientTally& tally)
        : settings_(settings), number_(number), tally_(tally), client_(settings.host, settings.port, settings.key) {}

    void run(StartLine& start) {
        signIn();
        start.arrive();
        if (!tally_.signedIn) return;
        readFriends();
        // Sign-in and the friends list come on top of the rounds: 200 requests per client give 20
        // rounds and up to 202 requests. A setting below 10 still plays one round.
        const int rounds = std::max(1, settings_.requestsPerClient / LoadRun::kRequestsPerRound);
        for (int round = 0; round < rounds; ++round) playRound(round);
    }

    // Each client number makes its own device id, such as "load-7". The session key from the
    // answer is stored in the EnvelopeClient, which adds it to the requests that follow, so this
    // has to come first.
    void signIn() {
        const EnvelopeClient::Answer answer =
            timed("mobile/connect", {{"accesstoken", ""},
                                     {"isguest", "1"},
                                     {"login", "1"},
                                     {"deviceid", settings_.devicePrefix + "-" + std::to_string(number_)},
                                     {"language", "en"},
                                     {"country", "US"},
                                     {"agent", "load"},
                                     {"playerid", ""},
                                     {"email", ""},
                                     {"keyhash", ""}});
        client_.sessionKey = answer.text("sessionkey");
        tally_.userId = answer.text("userid");
        tally_.userIdx = answer.text("useridx");
        // A successful status without a session key is not a sign-in; run() then stops this client
        // after the start line.
        tally_.signedIn = answer.ok() && !client_.sessionKey.empty();
    }

private:
    // The player's friends as the full state lists them: the seeded ones and other clients.
    void readFriends() {
        const EnvelopeClient::Answer state =
            timed("getUserInfoAll", {{"checkoffer", "1"}, {"maxepisode", "36"}, {"checkdaily", "1"}});
        // RapidJSON asserts on a member lookup in a non-object or for a missing key, so the shape
        // is checked first. Any other shape leaves friends_ empty, and sendWand() then sends
        // nothing.
        if (!state.reply.IsObject() || !state.reply.HasMember("friends") || !state.reply["friends"].IsArray()) return;
        for (const rapidjson::Value& row : state.reply["friends"].GetArray())
            if (row.IsObject() && row.HasMember("A") && row["A"].IsString()) friends_.push_back(row["A"].GetString());
    }

    // Sends one request and books it in the tally. With `refusalExpected`, a packet status of 200
    // over HTTP 200 is not an error either, but ok() stays false for it, so callers that count
    // successes still leave it out.
    EnvelopeClient::Answer timed(const std::string& cmd, const EnvelopeClient::Params& params,
                                 bool refusalExpected = false) {
        const Clock::time_point started = Clock::now();
        EnvelopeClient::Answer answer = client_.send(cmd, params);
        tally_.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        const bool expected = answer.ok() || (refusalExpected && answer.httpStatus == 200 && answer.packetStatus == 200);
        if (!expected) {
            ++tally_.errors;
            // Three samples per client keep one failing client from filling the report; `errors`
            // goes on counting past them.
            if (tally_.errorSamples.size() < 3)
                tally_.errorSamples.push_back(cmd + ": http " + std::to_string(answer.httpStatus) + ", status " +
                                              std::to_string(answer.packetStatus) + ", transport " +
                                              std::to_string(answer.transportError));
        }
        return answer;
    }

    // Sends ten requests, the number kRequestsPerRound stands for: nine here and one from the wand
    // step. Only a sendWand() without friends falls short of it.
    void playRound(int round) {
        const std::string stage = std::to_string(round + 1);
        // Rounds 0 to 9 play stages 1 to 10 in episode 1; from round 10, stage 11, the episode
        // sent is 2.
        const std::string episode = std::to_string(round < 10 ? 1 : 2);
        timed("getUserInfo", {{"maxepisode", "36"}});
        timed("stage/getStageInfo", {{"stage", stage}, {"episode", episode}});
        const EnvelopeClient::Answer start =
            timed("stage/postStageStart", {{"episode", episode}, {"stage", stage}, {"step", "1"}, {"gametype", "1"}});
        if (start.ok()) ++tally_.stepStarts;
        // The updates and the clear send this id back, so the start has to be answered before
        // them.
        const std::string playIdx = start.text("playidx");
        for (int step = 1; step <= 3; ++step) {
            const EnvelopeClient::Answer update =
                timed("stage/postStageUpdate", {{"stage", stage}, {"episode", episode}, {"step", std::to_string(step)},
                                                {"playtime", std::to_string(10 * step)}, {"playidx", playIdx}});
            if (update.ok()) ++tally_.stepStarts;
        }
        // The reported time varies with the client number, from 40 to 56: client 20 reports 40 + 3
        // = 43.
        const EnvelopeClient::Answer clear =
            timed("stage/postStageCompleted", {{"stage", stage}, {"episode", episode}, {"step", "4"},
                                               {"playtime", std::to_string(40 + number_ % 17)}, {"playidx", playIdx}});
        if (clear.ok()) ++tally_.stagesCleared;
        timed("getRanking", {{"type", round % 2 == 0 ? "1" : "2"}, {"category", "1"}});
        // Fetched in every round, but only odd rounds use the answer, to pick the wand to claim.
        const EnvelopeClient::Answer inbox = timed("gift/getUserGift", {});
        if (round % 2 == 0) {
            sendWand(round);
        } else {
            claimWand(inbox);
        }
    }

    // A wand to the next friend in turn: another client, so each wand has a real receiver.
    void sendWand(int round) {
        if (friends_.empty()) return;
        // Only even rounds get here, so round / 2 moves on by one friend per call, and number_
        // starts clients at different places. Client 3 in round 4 with 5 friends takes (3 + 2) %
        // 5, the first entry.
        const std::string& to = friends_[(number_ + round / 2) % friends_.size()];
        const EnvelopeClient::Answer sent = timed("gift/postSendGift", {{"friendidx", to}, {"friendid", ""}}, true);
        if (sent.ok()) ++tally_.wandsSent;
    }

    // Claims the first gift of the inbox just fetched. A refusal is no error but is not counted as
    // claimed.
    void claimWand(const EnvelopeClient::Answer& inbox) {
        std::string from;
        if (inbox.reply.IsObject() && inbox.reply.HasMember("giftlist") && inbox.reply["giftlist"].IsArray() &&
            !inbox.reply["giftlist"].Empty()) {
            const rapidjson::Value& first = inbox.reply["giftlist"][0];
            if (first.IsObject() && first.HasMember("friendidx") && first["friendidx"].IsString())
                from = first["friendidx"].GetString();
        }
        // With nothing to claim, a plain state request takes its place, so the round still has its
        // ten requests.
        if (from.empty()) {
            timed("getUserInfo", {{"maxepisode", "36"}});
            return;
        }
        const EnvelopeClient::Answer claimed = timed("gift/postReceiveGift", {{"friendidx", from}, {"friendid", ""}}, true);
        if (claimed.ok()) ++tally_.wandsClaimed;
    }

    const LoadRun::Settings& settings_;
    int number_;
    ClientTally& tally_;
    EnvelopeClient client_;
    std::vector<std::string> friends_;
};

// Picks the value at index share * size of the sorted order, or 0 for an empty list. Of 200
// values, 0.99 gives index 198, the second largest. The caller's list is reordered, which does no
// harm to a later call.
double percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0;
    // The bound keeps a share of 1 on the last element instead of one past the end.
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    // Only the element at `at` has to land in its sorted place, which is cheaper than a full sort.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

}  // namespace

LoadRun::Result LoadRun::run(const Settings& settings) {
    // Sized once and never resized, because the clients hold references to the elements.
    std::vector<ClientTally> tallies(static_cast<size_t>(settings.clients));
    StartLine start(settings.clients);
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int i = 0; i < settings.clients; ++i)
        clients.push_back(std::make_unique<LoadClient>(settings, i, tallies[static_cast<size_t>(i)]));
    // The clients are already built here, so the measured time covers starting the threads,
    // sign-in, the wait at the line and the rounds.
    const Clock::time_point began = Clock::now();
    std::vector<std::thread> threads;
    for (auto& client : clients) threads.emplace_back([&start, &client] { client->run(start); });
    // After these joins no thread writes to a tally, so the sums below need no lock.
    for (std::thread& thread : threads) thread.join();
    Result result;
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::vector<double> all;
    for (const ClientTally& tally : tallies) {
        all.insert(all.end(), tally.milliseconds.begin(), tally.milliseconds.end());
        result.errors += tally.errors;
        // At most ten samples are kept over all clients, those with the lowest numbers first.
        for (const std::string& sample : tally.errorSamples)
            if (result.errorSamples.size() < 10) result.errorSamples.push_back(sample);
        if (tally.signedIn) {
            ++result.players;
            result.userIds.push_back(tally.userId);
        }
        result.stagesCleared += tally.stagesCleared;
        result.stepStarts += tally.stepStarts;
        result.wandsSent += tally.wandsSent;
        result.wandsClaimed += tally.wandsClaimed;
    }
    result.requests = static_cast<int64_t>(all.size());
    result.requestsPerSecond = result.seconds > 0 ? static_cast<double>(result.requests) / result.seconds : 0;
    result.p50Milliseconds = percentile(all, 0.50);
    result.p99Milliseconds = percentile(all, 0.99);
    return result;
}

}  // namespace gkserver
