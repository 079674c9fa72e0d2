#pragma once

#include <memory>
#include <string>
#include <vector>

struct PuzzleStage;

// The jigsaw mode's rules that need no screen: the pieces a size costs, which sizes a record has
// unlocked or completed, a page's progress, the book's page range and card places, the text the
// book's buttons carry, and the play time a completion reports. Used by the jigsaw book and the
// unlock and completion popups.
class JigsawRules {
public:
    static constexpr int kSizeCount = 3;
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 36;

    // A button's target: the jigsaw's stage and the size step.
    struct Target {
        int stage = 0;
        int step = 0;
        bool valid = false;
    };
    // Completed sizes over all sizes of a page.
    struct Progress {
        int completed = 0;
        int total = 0;
    };
    struct Place {
        int x = 0;
        int y = 0;
    };

    // 25, 64 or 100 for steps 1, 2, 3; any other step costs 25.
    static int pieceCount(int step);
    // Without a record every size is locked and not completed.
    static bool isUnlocked(const PuzzleStage* record, int step);
    static bool isCompleted(const PuzzleStage* record, int step);
    static int completedSizes(const PuzzleStage* record);
    static Progress pageProgress(const std::vector<const PuzzleStage*>& records);

    static bool canTurnLeft(int page) { return page > kFirstPage; }
    static bool canTurnRight(int page) { return page < kLastPage; }

    // Where card `index` of `count` sits on the open book.
    static Place cardPlace(int index, int count, bool landscape);
    // Where the row of a size step sits on its card.
    static Place sizeRowPlace(int step, bool landscape);

    // "stage,step" as the book's Play and Unlock buttons carry it.
    static std::string targetText(int stage, int step);
    static Target parseTarget(const std::string& text);

    // Whole seconds between two clock readings in hundredths.
    static int playSeconds(int startTimer, int nowTimer);
    // The server counts anything under 2 s as 1 s.
    static int reportedPlayTime(int playTime);
};
