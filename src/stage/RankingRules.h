#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/core/Types.h"
#include "stage/StageRankInfo.h"

class UserInfo;
struct UserStage;

// The friends ranking of the stage cards without any screen: reading a ranking row, finding the
// player's own row, where each row sits in the list in either orientation, which rank mark a row
// shows, and the one-row ranking the cards show without the server. Used by StagePopup and
// RankItem.
class RankingRules {
public:
    static constexpr int kLandscapeRowSize = 87;
    static constexpr int kLandscapeMinLength = 425;
    static constexpr int kPortraitRowSize = 140;
    static constexpr int kPortraitRowsLeft = 10;
    static constexpr int kPortraitRowsTop = 125;
    static constexpr int kMedals = 3;

    // One ranking object {"A": user idx, "B": stars, "C": seconds}: missing fields read as "" and 0.
    // The player's own row is named after the player ("Me" without a name), a known friend after
    // the friend, anyone else "Friend" without a social id.
    static StageRankInfo rowOf(const rapidjson::Value& row, const UserInfo& user);
    // A row with no idx is nobody's, not even a player still without one.
    static bool isOwnRow(const std::string& rowIdx, const std::string& userIdx) {
        return !rowIdx.empty() && rowIdx == userIdx;
    }
    // Index of the last row whose "A" is the player's idx; 0 when none is.
    static int ownRowIndex(const rapidjson::Value& rows, const std::string& userIdx);
    // Height of the landscape list's content: every row, and never less than the view's rows.
    static int landscapeLength(int rowCount);
    // The top-left corner of row `index` in the list's content.
    static loom::Vec2 rowPosition(int index, int rowCount, bool landscape);
    // "images/popup/stage/icon_rank1.png" to "icon_rank3.png" for the first three rows, else the
    // numbered mark's background.
    static std::string rankMarkPicture(int rowIndex);
    static bool hasMedal(int rowIndex) { return rowIndex >= 0 && rowIndex < kMedals; }

    // The ranking the cards show without the server: the player's own record as the only row when
    // it has stars and a play time, else no row at all. `out` becomes that array.
    static void offlineRanking(const UserStage* record, const std::string& userIdx, rapidjson::Document& out);
};
