// The whole player state arrives at every sign-in and every hourly reload: a veteran's reply
// carries all 700 stage records, merged into memory and written to the save in one transaction.
// Also the offline side: answering a stage start from the save and reading it all back.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "core/DatabaseUtil.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "support/TempDir.h"

namespace {

const int kStages = 700;

std::string fullStateReply(int stages) {
    std::string text = R"({"packet_status":0,"useridx":"u-1","name":"Bench","coin":5000,"piece":80,)"
                       R"("stage":700,"puzzle":20,"brushmax":7,"episodes":[)";
    for (int episode = 1; episode <= 36; ++episode)
        text += (episode > 1 ? "," : "") + std::string(R"({"episode":)") + std::to_string(episode) + "}";
    text += R"(],"stages":[)";
    for (int stage = 1; stage <= stages; ++stage) {
        text += (stage > 1 ? "," : "") + std::string(R"({"stage":)") + std::to_string(stage) +
                R"(,"star":3,"playtime":)" + std::to_string(30 + stage % 200) +
                R"(,"play1count":3,"play2count":2,"play3count":2,"play4count":1,"collectionstatus":1})";
    }
    text += R"(],"items":{"U1":1,"I1":3,"U2":1,"I2":1},"inboxcount":4})";
    return text;
}

// A save of its own in a fresh folder, removed when the benchmark ends.
class BenchSave {
public:
    BenchSave() {
        loom::Director::reset();
        folder = gktest::makeTempDir("gk-bench-save");
        loom::FileUtils::getInstance()->setWritablePath(folder + "/");
        loom::Settings::getInstance()->setFilePath(folder + "/settings.json");
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        TimerUtil::getInstance()->initTimer();
        DatabaseUtil::getInstance()->init();
    }
    ~BenchSave() {
        DatabaseUtil::destroyInstance();
        UserInfo::destroyInstance();
        loom::Director::reset();
        gktest::removeTempDir(folder);
    }
    std::string folder;
};

void emptyStageRecords() {
    UserInfo::getInstance()->stages.clear();
    DatabaseUtil::getInstance()->execute("DELETE FROM tbl_stage", true);
}

// First sign-in on a device: every record is new to memory and to the save.
void BM_MergeFullStateOf700StagesIntoAnEmptySave(benchmark::State& state) {
    BenchSave save;
    rapidjson::Document reply;
    reply.Parse(fullStateReply(kStages).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        emptyStageRecords();
        state.ResumeTiming();
        UserInfo::getInstance()->setUserinfoAll(reply);
    }
    state.SetItemsProcessed(state.iterations() * kStages);
}
BENCHMARK(BM_MergeFullStateOf700StagesIntoAnEmptySave)->Unit(benchmark::kMillisecond);

// The hourly reload: every record is there already and is merged over.
void BM_MergeFullStateOf700StagesOverKnownRecords(benchmark::State& state) {
    BenchSave save;
    rapidjson::Document reply;
    reply.Parse(fullStateReply(kStages).c_str());
    UserInfo::getInstance()->setUserinfoAll(reply);
    for (auto _ : state) UserInfo::getInstance()->setUserinfoAll(reply);
    state.SetItemsProcessed(state.iterations() * kStages);
}
BENCHMARK(BM_MergeFullStateOf700StagesOverKnownRecords)->Unit(benchmark::kMillisecond);

// Parsing the reply text is part of what the player waits for.
void BM_ParseFullStateOf700Stages(benchmark::State& state) {
    const std::string text = fullStateReply(kStages);
    for (auto _ : state) {
        rapidjson::Document reply;
        reply.Parse(text.c_str());
        benchmark::DoNotOptimize(reply.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFullStateOf700Stages)->Unit(benchmark::kMillisecond);

// Offline: one stage start answered from a save holding 700 stages.
void BM_OfflineStageStartWith700Stages(benchmark::State& state) {
    BenchSave save;
    rapidjson::Document reply;
    reply.Parse(fullStateReply(kStages).c_str());
    UserInfo::getInstance()->setUserinfoAll(reply);
    rapidjson::Document request;
    request.Parse(R"({"cmd":"stage/postStageStart","episode":"36","stage":"700","step":"1","gametype":"1"})");
    for (auto _ : state) DatabaseUtil::getInstance()->send(request);
}
BENCHMARK(BM_OfflineStageStartWith700Stages)->Unit(benchmark::kMicrosecond);

// Offline sign-in: episodes, 700 stages and the jigsaws read back from the save.
void BM_RebuildPlayerStateFromASaveOf700Stages(benchmark::State& state) {
    BenchSave save;
    rapidjson::Document reply;
    reply.Parse(fullStateReply(kStages).c_str());
    UserInfo::getInstance()->setUserinfoAll(reply);
    for (auto _ : state) UserInfo::getInstance()->setLocalUserinfoAll();
    state.SetItemsProcessed(state.iterations() * kStages);
}
BENCHMARK(BM_RebuildPlayerStateFromASaveOf700Stages)->Unit(benchmark::kMillisecond);

// The request queue asks whether the save can be used at every send.
void BM_CanUseTheSave(benchmark::State& state) {
    BenchSave save;
    for (auto _ : state) benchmark::DoNotOptimize(DatabaseUtil::getInstance()->canUse());
}
BENCHMARK(BM_CanUseTheSave)->Unit(benchmark::kMicrosecond);

}  // namespace
