#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "map/RankListInfo.h"

// What the rankings page shows, without a screen: the entries read from a "getRanking" reply, the
// podium and row entries built from them, and where the list and its rows sit. RankContent,
// RankListItem and TopListItem use it.
class RankBoardRules {
public:
    static constexpr int kListWidth = 485;
    static constexpr int kRowHeight = 68;
    static constexpr int kEndMargin = 40;
    static constexpr int kPodiumSize = 3;
    static constexpr float kListX = 147;
    static constexpr const char* kPlaceholderName = "Me";

    // The reply's "ranklist" entries in reply order; none for a failed request or a reply without
    // that array. Elements that are not objects are skipped; missing or mistyped fields read as ""
    // and 0.
    static std::vector<RankListInfo> readRows(bool ok, const rapidjson::Value& reply);

    // The first three rows ranked 1, 2, 3 on board `category`; without rows, the player alone.
    static std::vector<RankListInfo> podiumEntries(const std::vector<RankListInfo>& rows, int category,
                                                   const std::string& ownUserId, int ownAmount);
    // The k-th row (1-based, k > 3) on board `category`; the server's rank, or k without one.
    static RankListInfo rowEntry(const RankListInfo& row, int category, int k);
    // The player's own entry; an entry without an id is nobody's.
    static bool isOwn(const std::string& entryUserId, const std::string& ownUserId);

    static int listHeight(int contentHeight, int bottomInset, bool landscape);
    static int contentHeight(int rowCount, int listHeight);
    // Top of the k-th row (k > 3) inside the list's content of height `content`.
    static int rowTop(int content, int k);
    static int podiumTop(int content) { return content + 8; }
    static float listY(int listHeight) { return static_cast<float>(-listHeight - 214); }

    // The board's icon, and the podium's text style and medal by rank.
    static const char* boardIcon(int category);
    static const char* podiumStyle(int rank);
    static const char* medalPicture(int rank);
};
