#pragma once

// The rankings page's board tabs, by their 1-based tab index: ranked by highest cleared stage or
// by completed jigsaw sizes.
enum RankCategory {
    RANK_CATEGORY_STAGE = 1,
    RANK_CATEGORY_JIGSAW = 2,
};
