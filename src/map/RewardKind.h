#pragma once

// What a floating reward number counts: gold, or jigsaw pieces (every other value).
enum RewardKind {
    REWARD_GOLD = 1,
    REWARD_PIECE = 2,
};
