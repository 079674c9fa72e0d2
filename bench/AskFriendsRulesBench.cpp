#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "map/AskFriendsRules.h"

// Building the request lists and the asked list for a full grid, as a send with every cell
// selected does.
static void BM_AskFriendsFullGrid(benchmark::State& state) {
    std::vector<FriendInfo> friends;
    std::vector<int> tags;
    for (int i = 1; i <= AskFriendsRules::kMaxSelected; ++i) {
        FriendInfo buddy;
        buddy.A = std::to_string(100000 + i);
        buddy.B = std::to_string(900000000 + i);
        friends.push_back(buddy);
        tags.push_back(AskFriendsRules::kMaxSelected + 1 - i);
    }
    for (auto _ : state) {
        AskFriendsRules::AskLists lists = AskFriendsRules::listsForTags(tags, friends);
        std::string asked = AskFriendsRules::markAsked("", AskFriendsRules::friendsForTags(tags, friends));
        benchmark::DoNotOptimize(lists);
        benchmark::DoNotOptimize(asked);
    }
}
BENCHMARK(BM_AskFriendsFullGrid);
