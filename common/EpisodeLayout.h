#pragma once

#include <vector>

// How the 700 stages fall into 36 episodes, and which stages own a jigsaw: episodes 1 and 2 hold
// ten stages each, every later one twenty; every tenth stage owns a jigsaw. The game's
// configuration and the game server both go by it.
class EpisodeLayout {
public:
    static constexpr int kEpisodeCount = 36;
    static constexpr int kStageCount = 700;

    // 0 outside 1..36.
    static int firstStage(int episode);
    static int lastStage(int episode);
    // The episode holding the stage; 0 outside 1..700.
    static int episodeOf(int stage);
    // The jigsaw stages of the episode, in order; none outside 1..36.
    static std::vector<int> jigsawStages(int episode);
    static bool isJigsawStage(int stage) { return stage >= 10 && stage <= kStageCount && stage % 10 == 0; }
};
