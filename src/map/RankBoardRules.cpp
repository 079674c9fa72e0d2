/*
 * Turns a ranking reply into plain entries, and those entries into what the podium and the rows
 * show. The functions keep no state: readRows yields the rows, podiumEntries and rowEntry copy
 * from them and set the board, and the height and position functions place the result. The
 * geometry functions share kRowHeight and kEndMargin, so a change to either moves the content
 * height and the rows together.
 */
#include "map/RankBoardRules.h"

#include <algorithm>

#include "core/GameRanges.h"
#include "foundation/JsonUtil.h"
#include "map/RankCategory.h"

std::vector<RankListInfo> RankBoardRules::readRows(bool ok, const rapidjson::Value& reply) {
    std::vector<RankListInfo> rows;
    if (!ok || !reply.IsObject()) return rows;
    const rapidjson::Value* list = JsonUtil::findMember(reply, "ranklist");
    if (!list || !list->IsArray()) return rows;
    for (const rapidjson::Value& element : list->GetArray()) {
        // Outside data: an element that is no object holds no entry.
        if (!element.IsObject()) continue;
        RankListInfo row;
        row.userId = JsonUtil::getStr(element, "userid", "");
        row.amount = JsonUtil::getInt(element, "amount", 0, GameRanges::kCount);
        row.name = JsonUtil::getStr(element, "name", "");
        row.rank = JsonUtil::getInt(element, "rank", 0, GameRanges::kCount);
        rows.push_back(row);
    }
    return rows;
}

std::vector<RankListInfo> RankBoardRules::podiumEntries(const std::vector<RankListInfo>& rows, int category,
                                                        const std::string& ownUserId, int ownAmount) {
    std::vector<RankListInfo> podium;
    if (rows.empty()) {
        RankListInfo me;
        me.userId = ownUserId;
        me.type = category;
        me.amount = ownAmount;
        me.name = kPlaceholderName;
        me.rank = 1;
        podium.push_back(me);
        return podium;
    }
    // A board with one or two rows gives a podium of that length; the places are not filled up.
    const size_t count = std::min(rows.size(), static_cast<size_t>(kPodiumSize));
    for (size_t i = 0; i < count; ++i) {
        RankListInfo entry = rows[i];
        entry.type = category;
        // The podium shows its own places, whatever the server ranked them.
        entry.rank = static_cast<int>(i) + 1;
        podium.push_back(entry);
    }
    return podium;
}

RankListInfo RankBoardRules::rowEntry(const RankListInfo& row, int category, int k) {
    RankListInfo entry = row;
    entry.type = category;
    // A rank the server left out (or sent as nonsense) falls back to the row's place.
    if (entry.rank <= 0) entry.rank = k;
    return entry;
}

bool RankBoardRules::isOwn(const std::string& entryUserId, const std::string& ownUserId) {
    // Without the empty check, a player whose own id is empty would match each entry that has no
    // id.
    return !entryUserId.empty() && entryUserId == ownUserId;
}

int RankBoardRules::listHeight(int contentHeight, int bottomInset, bool landscape) {
    return landscape ? contentHeight - 250 : contentHeight - bottomInset - 280;
}

int RankBoardRules::contentHeight(int rowCount, int listHeight) {
    // Ten rows need 68 * 10 + 40 = 720. In a list 800 high the content is still 800, so a short
    // ranking starts at the top of the list.
    return std::max(kRowHeight * rowCount + kEndMargin, listHeight);
}

int RankBoardRules::rowTop(int content, int k) {
    // The 244 is three rows of 68 plus the end margin of 40, the room left for the podium. With
    // ten rows and a content height of 720, row 4 has its top at 476 and row 10 at 720 - 408 - 244
    // = 68, one row height above the bottom.
    return content - kRowHeight * (k - 4) - 244;
}

const char* RankBoardRules::boardIcon(int category) {
    return category == RANK_CATEGORY_JIGSAW ? "images/navigate/icon_puzzle.png"
                                            : "images/navigate/icon_stage.png";
}

const char* RankBoardRules::podiumStyle(int rank) {
    if (rank == 1) return "popup_txt_015";
    if (rank == 2) return "popup_txt_014";
    // Any rank other than 1 and 2 gets the third style; medalPicture falls back in the same way.
    return "popup_txt_016";
}

const char* RankBoardRules::medalPicture(int rank) {
    if (rank == 1) return "images/navigate/icon_rank1.png";
    if (rank == 2) return "images/navigate/icon_rank2.png";
    return "images/navigate/icon_rank3.png";
}
