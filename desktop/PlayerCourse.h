#pragma once

#include <functional>
#include <memory>

struct PuzzleStage;

// What the scripted player sets out to do, apart from any screen: clear every stage of the first
// episodes in order, and play the 5 x 5 jigsaw of every jigsaw stage it has cleared, unlocking it
// with pieces when it has enough. The hands ask it what is due; the player is done when nothing
// is. Used by the headless player.
class PlayerCourse {
public:
    // The jigsaw size the player plays: 5 x 5 pieces.
    static constexpr int kJigsawStep = 1;

    using PuzzleRecords = std::function<std::shared_ptr<PuzzleStage>(int stage)>;

    // Episodes 1..`episodes` (clamped to the game's episodes).
    explicit PlayerCourse(int episodes);

    int episodes() const { return episodeCount; }
    // The last stage of the course's last episode.
    int lastStage() const;
    // The stage to play next, or 0 when every stage of the course is cleared.
    int nextStage(int bestStage) const;
    // The episode whose map holds the stage to play next (the last episode once all are cleared).
    int episodeToPlay(int bestStage) const;
    // The cleared jigsaw stage of the course whose size is not completed yet and can be played:
    // unlocked, or with the pieces to unlock it; the lowest such stage, 0 when none.
    int dueJigsaw(int bestStage, int pieces, const PuzzleRecords& records) const;
    bool isDone(int bestStage, int pieces, const PuzzleRecords& records) const;

private:
    int episodeCount;
};
