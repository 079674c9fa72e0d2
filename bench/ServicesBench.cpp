// How long the gift service takes to rebuild a full inbox (the server's lists against a friend
// list of the size the game keeps), and to build a friend's picture address and a shared link.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "core/FacebookUtil.h"
#include "core/ShareLinks.h"
#include "core/UserInfo.h"

namespace {

// Both lists number their entries from 0 and write the index as a string. The comma goes before
// every entry but the first, so inboxReply(2, 0) gives useridx "0" and "1" and an empty giftlist.
std::string inboxReply(int requests, int gifts) {
    std::string json = "{\"packet_status\":0,\"requestlist\":[";
    for (int i = 0; i < requests; ++i)
        json += (i ? ",{\"useridx\":\"" : "{\"useridx\":\"") + std::to_string(i) + "\"}";
    json += "],\"giftlist\":[";
    for (int i = 0; i < gifts; ++i)
        json += (i ? ",{\"friendidx\":\"" : "{\"friendidx\":\"") + std::to_string(i) + "\"}";
    return json + "]}";
}

// A gets the same index text that inboxReply writes as useridx and friendidx, so with equal counts
// every entry has a friend with its number. The list is emptied first, so repeated runs do not add
// up.
void fillFriends(int count) {
    UserInfo* user = UserInfo::getInstance();
    user->friends.clear();
    for (int i = 0; i < count; ++i) {
        FriendInfo info;
        info.A = std::to_string(i);
        info.B = "sns" + std::to_string(i);
        info.C = "Friend " + std::to_string(i);
        user->friends.push_back(info);
    }
}

void BM_InboxRebuild(benchmark::State& state) {
    const int friends = static_cast<int>(state.range(0));
    fillFriends(friends);
    rapidjson::Document reply;
    const std::string json = inboxReply(friends, friends);
    // Parsed once before the loop, so the timing covers the handler and not the JSON parser; every
    // iteration gets this same document.
    reply.Parse(json.c_str(), json.size());
    FacebookUtil* facebook = FacebookUtil::getInstance();
    for (auto _ : state) {
        facebook->fbGetInboxCompleted(true, reply);
        benchmark::DoNotOptimize(facebook->inbox.size());
    }
    // Each iteration passes as many requests as gifts, so Arg(50) counts 100 items.
    state.SetItemsProcessed(state.iterations() * friends * 2);
    // UserInfo is shared by the whole program, so the made-up friends must not stay for the next
    // benchmark.
    UserInfo::getInstance()->friends.clear();
}
BENCHMARK(BM_InboxRebuild)->Arg(50)->Arg(500);

void BM_PhotoAddress(benchmark::State& state) {
    UserInfo::getInstance()->isGuest = false;
    FacebookUtil* facebook = FacebookUtil::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(facebook->getPhotoURL("100004711234567", 3));
}
BENCHMARK(BM_PhotoAddress);

void BM_PuzzleClearLink(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ShareLinks::puzzleClearLink("https://www.glimmerknot.example/", 700, 3, "pt"));
}
BENCHMARK(BM_PuzzleClearLink);

}  // namespace
