// What a server request costs before it leaves: its parameters built, stamped with the session,
// version and device type, written as JSON, enciphered through the Java activity and URL-encoded;
// and what reading an enciphered reply back costs.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>

#include "bridge/JavaVmHost.h"
#include "core/NetworkRequest.h"
#include "core/ReplyReader.h"
#include "core/RequestEnvelope.h"
#include "engine/Engine.h"
#include "engine/services/HttpResponse.h"
#include "foundation/EncryptUtil.h"
#include "support/TempDir.h"

namespace {

// Times both directions of the server traffic without sending anything. Each benchmark first asks
// activityReady for the Java VM and the cipher key, and skips with an error when it gets false.
// The request side builds a NetworkRequest, stamps it and turns it into a body; the reply side
// enciphers one JSON text up front and then repeatedly reads it back.
bool activityReady() {
    // The static initializer runs once per process, so all runs share one VM and one key. A failed
    // start is remembered too: later calls return false without trying again.
    static const bool ready = [] {
        std::string dir = gktest::makeTempDir("gk-bench-network");
        if (dir.empty()) return false;
        gk::JavaVmSettings settings;
        settings.writableDir = dir;
        if (!gk::JavaVmHost::start(settings)) return false;
        // RTLD_DEFAULT has the native methods looked up among the symbols already loaded in this
        // process, not in a library of their own.
        gk::JavaVmHost::registerActivityNatives(RTLD_DEFAULT);
        EncryptUtil::setKey("KWORMZEB");
        return true;
    }();
    return ready;
}

// A sync of `rows` offline stage records, or a stage start when 0.
NetworkRequest* typicalRequest(int rows) {
    if (rows == 0) {
        NetworkRequest* start = NetworkRequest::create("stage/postStageStart", nullptr, true);
        start->addParams("episode", "4");
        start->addParams("stage", "57");
        start->addParams("step", "1");
        start->addParams("gametype", "1");
        return start;
    }
    std::string stages;
    for (int stage = 1; stage <= rows; ++stage) {
        // The separator goes only between records: two rows give
        // "1|1|3|2|1|1|3|101&&2|1|3|2|1|1|3|102".
        if (!stages.empty()) stages += "&&";
        stages += std::to_string(stage) + "|1|3|2|1|1|3|" + std::to_string(100 + stage);
    }
    NetworkRequest* sync = NetworkRequest::create("mobile/sync", nullptr, false);
    sync->addParams("puzzle", "3");
    sync->addParams("stage", std::to_string(rows));
    sync->addParams("brush", "5");
    sync->addParams("stagelist", stages);
    sync->addParams("puzzlelist", "");
    sync->addParams("itemuse", "1|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0&&0|0");
    sync->addParams("userkey", "0123456789abcdef0123456789abcdef");
    sync->addParams("userid", "1234567890");
    return sync;
}

void BM_RequestEnvelope(benchmark::State& state) {
    if (!activityReady()) {
        state.SkipWithError("the Java VM with the activity did not start");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    size_t bodyBytes = 0;
    for (auto _ : state) {
        loom::RefPtr<NetworkRequest> request(typicalRequest(rows));
        // Stamping comes before the body is made, so that the session, version and device type are
        // part of what is enciphered.
        RequestEnvelope::stamp(*request, "0123456789abcdef0123456789abcdef");
        const std::string body = RequestEnvelope::body(*request);
        bodyBytes = body.size();
        benchmark::DoNotOptimize(body.data());
        // No main loop runs here to empty the pool, so it is drained every pass; otherwise
        // autoreleased objects would pile up over the iterations.
        loom::AutoreleasePool::current().drain();
    }
    state.counters["body_bytes"] = static_cast<double>(bodyBytes);
}
BENCHMARK(BM_RequestEnvelope)->Arg(0)->Arg(100)->Arg(700);

void BM_ReplyReading(benchmark::State& state) {
    if (!activityReady()) {
        state.SkipWithError("the Java VM with the activity did not start");
        return;
    }
    std::string plain = "{\"packet_status\":0,\"coin\":1200,\"stages\":[";
    for (int stage = 1; stage <= state.range(0); ++stage)
        plain +=
            (stage > 1 ? "," : "") + std::string("{\"A\":") + std::to_string(stage) + ",\"B\":3,\"C\":88}";
    plain += "]}";
    // Enciphered once outside the loop, so only deciphering and parsing are timed.
    const std::string cipher = EncryptUtil::encrypt(plain);
    loom::HttpResponse response;
    response.hasResponse = true;
    response.status = 200;
    response.body.assign(cipher.begin(), cipher.end());
    for (auto _ : state) {
        // A fresh document each pass, since a reused one would keep the memory of earlier parses
        // in its allocator.
        rapidjson::Document reply;
        benchmark::DoNotOptimize(ReplyReader::read(response, EncryptUtil::decrypt, reply));
    }
    // Counts the enciphered text, not the plain JSON.
    state.counters["reply_bytes"] = static_cast<double>(cipher.size());
}
BENCHMARK(BM_ReplyReading)->Arg(10)->Arg(700);

}  // namespace
