// How fast the rankings page reads a long "getRanking" answer and turns it into podium and rows.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "map/RankBoardRules.h"
#include "map/RankCategory.h"

namespace {

// Builds a synthetic ranking answer and times turning it into podium and list rows. The JSON is
// parsed once before the loop, so each pass covers only reading the rows, picking the podium and
// making the remaining entries.
std::string rankingReply(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        if (!list.empty()) list += ",";
        // Amounts fall as ranks grow: entry 1 has 699 and entry 500 has 200.
        list += R"({"userid":"10000)" + std::to_string(i) + R"(","amount":)" + std::to_string(700 - i) +
                R"(,"name":"Player Number )" + std::to_string(i) + R"(","rank":)" + std::to_string(i) + "}";
    }
    return R"({"ranklist":[)" + list + "]}";
}

void BM_ReadRankingRows(benchmark::State& state) {
    rapidjson::Document reply;
    const std::string text = rankingReply(static_cast<int>(state.range(0)));
    reply.Parse(text.c_str());
    for (auto _ : state) {
        std::vector<RankListInfo> rows = RankBoardRules::readRows(true, reply);
        std::vector<RankListInfo> podium = RankBoardRules::podiumEntries(rows, RANK_CATEGORY_STAGE, "me", 1);
        int shown = 0;
        // k is a place counted from 1, hence rows[k - 1]. Places 1 to 3 are left out, so 50 rows
        // give 47 entries.
        for (int k = 4; k <= static_cast<int>(rows.size()); ++k)
            shown += RankBoardRules::rowEntry(rows[k - 1], RANK_CATEGORY_STAGE, k).rank;
        benchmark::DoNotOptimize(podium);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ReadRankingRows)->Arg(50)->Arg(500);

}  // namespace
