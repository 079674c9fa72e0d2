/*
 * Turns ranking JSON into row data and works out where the rows go, keeping no state between
 * calls. rowOf and ownRowIndex share the isOwnRow test, so naming the player's row and finding it
 * follow one rule. offlineRanking writes the same A, B and C fields that rowOf reads, so a local
 * record can be read like a server row.
 */
#include "stage/RankingRules.h"

#include <algorithm>

#include "core/GameRanges.h"
#include "core/UserInfo.h"
#include "core/UserStage.h"
#include "foundation/JsonUtil.h"

namespace {

const char* const kOwnNameWhenUnnamed = "Me";
const char* const kUnknownName = "Friend";

}  // namespace

StageRankInfo RankingRules::rowOf(const rapidjson::Value& row, const UserInfo& user) {
    StageRankInfo info;
    // A row that is not an object keeps the other defaults of StageRankInfo and gets only the
    // fallback name.
    if (!row.IsObject()) {
        info.name = kUnknownName;
        return info;
    }
    info.userIdx = JsonUtil::getStr(row, "A", "");
    info.star = JsonUtil::getInt(row, "B", 0, GameRanges::kCount);
    info.playTime = JsonUtil::getInt(row, "C", 0, GameRanges::kSeconds);
    if (isOwnRow(info.userIdx, user.userIdx)) {
        info.snsId = user.userId;
        info.name = user.name.empty() ? kOwnNameWhenUnnamed : user.name;
    } else if (const FriendInfo* known = user.getFriendInfo(info.userIdx)) {
        info.snsId = known->B;
        info.name = known->C;
    } else {
        info.name = kUnknownName;
    }
    return info;
}

int RankingRules::ownRowIndex(const rapidjson::Value& rows, const std::string& userIdx) {
    int own = 0;
    if (!rows.IsArray()) return own;
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        const rapidjson::Value& row = rows[i];
        // The loop does not stop at a match: with matches at 1 and 4 the result is 4.
        if (isOwnRow(JsonUtil::getStr(row, "A", ""), userIdx)) own = static_cast<int>(i);
    }
    return own;
}

int RankingRules::landscapeLength(int rowCount) {
    // A negative count is taken as 0. Three rows need 261, so 425 wins; five rows give 435.
    return std::max(kLandscapeRowSize * std::max(rowCount, 0), kLandscapeMinLength);
}

loom::Vec2 RankingRules::rowPosition(int index, int rowCount, bool landscape) {
    // Landscape rows run down from the top: with three rows, row 0 sits at 425 and row 1 at 338.
    // Portrait rows run to the right, row 2 starting at 290.
    if (landscape) return {0.0f, static_cast<float>(landscapeLength(rowCount) - kLandscapeRowSize * index)};
    return {static_cast<float>(kPortraitRowSize * index + kPortraitRowsLeft),
            static_cast<float>(kPortraitRowsTop)};
}

std::string RankingRules::rankMarkPicture(int rowIndex) {
    switch (rowIndex) {
        case 0:
            return "images/popup/stage/icon_rank1.png";
        case 1:
            return "images/popup/stage/icon_rank2.png";
        case 2:
            return "images/popup/stage/icon_rank3.png";
        default:
            return "images/popup/stage/icon_rank_bg.png";
    }
}

void RankingRules::offlineRanking(const UserStage* record, const std::string& userIdx,
                                  rapidjson::Document& out) {
    // Set first, so that the early return leaves an empty array rather than whatever out held.
    out.SetArray();
    if (!record || record->star <= 0 || record->playtime <= 0) return;
    // Built as a document, not as text, so that no idx can bend the row's JSON.
    rapidjson::Document::AllocatorType& allocator = out.GetAllocator();
    rapidjson::Value row(rapidjson::kObjectType);
    // Passing the allocator copies the idx into the document, so out does not depend on userIdx
    // staying alive.
    row.AddMember("A", rapidjson::Value(userIdx.c_str(), allocator), allocator);
    row.AddMember("B", record->star, allocator);
    row.AddMember("C", record->playtime, allocator);
    out.PushBack(row, allocator);
}
