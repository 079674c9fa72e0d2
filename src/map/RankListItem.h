#pragma once

#include <string>

#include "foundation/ListViewItem.h"
#include "map/RankListInfo.h"

// One row of the rankings page below the podium: rank, photo, short name, board icon and score,
// highlighted when it is the player's own entry. The photo is added when the row first shows.
class RankListItem : public ListViewItem {
public:
    static constexpr const char* kBackground = "images/navigate/cbg_rank.png";
    static constexpr const char* kLine = "images/navigate/cbg_rank_line.png";
    static constexpr const char* kOwnHighlight = "images/navigate/cbg_rank_me.png";

    static RankListItem* create(const RankListInfo* info);
    const char* typeName() const override { return "RankListItem"; }
    virtual bool initWithParams(const RankListInfo* info);
    void onInit() override;

    std::string userId;

protected:
    RankListItem() = default;

private:
    void addPicture(const char* path, float x, float y);
    void addText(int width, const std::string& text, int align, float x);
};
