// What the local game server spends on one request in the envelope, without the network: the body
// deciphered, the command carried out in its SQLite transaction, the reply enciphered. A player's
// state reload, and a stage's start and clear.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "common/FormBody.h"
#include "common/PayloadCipher.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "support/TempDir.h"

namespace {

// A server on a fresh database with one signed-in player.
struct BenchServer {
    BenchServer() {
        dir = gktest::makeTempDir("gk-bench-server");
        gkserver::ServerSettings settings;
        settings.databasePath = dir + "/gameserver.db3";
        std::string error;
        started = !dir.empty() && server.start(settings, &error);
        rapidjson::Document reply;
        reply.Parse(server.answer(R"({"cmd":"mobile/connect","isguest":"1","deviceid":"bench-phone"})").c_str());
        if (reply.IsObject() && reply.HasMember("sessionkey")) session = reply["sessionkey"].GetString();
        // Unlimited wands, so that every start of the loop is carried out.
        server.withDatabase([](gkserver::Database& db) {
            db.exec("UPDATE players SET membership_type = 1, membership_until = 9000000000 WHERE is_bot = 0");
        });
    }
    ~BenchServer() {
        server.stop();
        gktest::removeTempDir(dir);
    }
    std::string body(const std::string& json) const {
        return FormBody::encode(PayloadCipher::encrypt(PayloadCipher::kDefaultKey, json));
    }

    std::string dir;
    gkserver::GameServer server;
    bool started = false;
    std::string session;
};

void BM_GameServerStateReload(benchmark::State& state) {
    BenchServer bench;
    if (!bench.started) {
        state.SkipWithError("no server");
        return;
    }
    const std::string body =
        bench.body(R"({"cmd":"getUserInfo","maxepisode":"36","sessionkey":")" + bench.session + "\"}");
    for (auto _ : state) benchmark::DoNotOptimize(bench.server.handle(body));
}
BENCHMARK(BM_GameServerStateReload)->Unit(benchmark::kMicrosecond);

void BM_GameServerStageStartAndClear(benchmark::State& state) {
    BenchServer bench;
    if (!bench.started) {
        state.SkipWithError("no server");
        return;
    }
    const std::string start = bench.body(R"({"cmd":"stage/postStageStart","stage":"1","step":"1","sessionkey":")" +
                                         bench.session + "\"}");
    const std::string clear = bench.body(R"({"cmd":"stage/postStageCompleted","stage":"1","playtime":"40",)"
                                         R"("sessionkey":")" +
                                         bench.session + "\"}");
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.server.handle(start));
        benchmark::DoNotOptimize(bench.server.handle(clear));
    }
}
BENCHMARK(BM_GameServerStageStartAndClear)->Unit(benchmark::kMicrosecond);

}  // namespace
