#pragma once

// The rankings page's scope tabs, by their 1-based tab index.
enum RankType {
    RANK_TYPE_WORLD = 1,
    RANK_TYPE_FRIENDS = 2,
};
