#pragma once

#include <string>
#include <vector>

#include "foundation/ListViewItem.h"
#include "map/RankListInfo.h"

// The podium at the top of the rankings page: up to three entries, first in the middle, second on
// the left, third on the right, each with crown, photo, short name, medal, rank and score; the
// player's own entry is highlighted.
class TopListItem : public ListViewItem {
public:
    static constexpr const char* kBackground = "images/navigate/cbg_rank_top.png";
    static constexpr const char* kOwnHighlight = "images/navigate/cbg_top_rank.png";
    static constexpr const char* kCrown = "images/navigate/icon_crown.png";
    // Each entry's node carries its place as its tag.
    static constexpr int kEntryTagBase = 100;

    static TopListItem* create(const std::vector<RankListInfo>& entries);
    const char* typeName() const override { return "TopListItem"; }
    virtual bool initWithParams(const std::vector<RankListInfo>& entries);

    std::string userId;

protected:
    TopListItem() = default;

private:
    loom::Node* createEntry(const RankListInfo& entry);
};
