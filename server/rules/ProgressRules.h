#pragma once

namespace gkserver {

// How far a player may go: a stage opens when the one before it is cleared, an episode when the
// last stage of the one before it is; pieces found on a jigsaw stage count on its first clear.
class ProgressRules {
public:
    // The most pieces one play of a stage can hide (four steps of at most eight).
    static constexpr int kMostPiecesFound = 32;

    static bool isStage(int stage);
    static bool isStageOpen(int bestStage, int stage);
    static bool isEpisodeOpen(int bestStage, int episode);
    // The pieces a clear brings: those found plus the clear bonus, on a jigsaw stage's first clear
    // with some found; 0 otherwise.
    static int clearPieces(int stage, int piecesFound, bool firstClear);
};

}  // namespace gkserver
