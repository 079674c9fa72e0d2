#pragma once

#include <vector>

// Which clue lines show hint markers on the first three stages, per step. Read by the board when
// its hint timer fires.
class BoardHints {
public:
    static constexpr int kLastHintStage = 3;
    static constexpr float kHintDelay = 3.0f;

    struct Lines {
        std::vector<int> rows;
        std::vector<int> columns;
        bool empty() const { return rows.empty() && columns.empty(); }
    };

    // Rows and columns (numbered within the step from 0); none outside stages 1..3 and steps 1..4.
    static Lines linesFor(int stage, int step);
    static bool hasHints(int stage) { return stage >= 1 && stage <= kLastHintStage; }
};
