#pragma once

#include <vector>

#include "desktop/PlayerFinger.h"
#include "desktop/PlayerMilestones.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "stage/BoardMain.h"

class StageTutorial;
class ItemTutorial;

// The headless player's hands on a logic stage: it paints each step's picture row by row, one
// stroke along each run of filled cells, as a finger would; on a tutorial page it paints the cells
// the page asks for, tries the mark mode when asked, or taps to move on; on an item tutorial it
// taps the item's button in the page's hole and then uses the item on a cell that is still to
// paint. The cards before and after the stage are the popup hands'. Used by HeadlessPlayer.
class HeadlessStagePlay {
public:
    // A finger's pace: frames it stays on each cell of a stroke, and between two strokes.
    static constexpr int kFramesPerCell = 4;
    static constexpr int kFramesBetweenStrokes = 20;
    // Seconds between two taps on a tutorial page, so the page can move on.
    static constexpr double kSecondsBetweenTutorialTaps = 1.0;

    HeadlessStagePlay(PlayerMilestones& tell, PlayerFinger& finger) : tell_(tell), finger_(finger) {}

    // With the finger free, after every frame of a stage scene; true when it planned a gesture.
    bool act(double now);
    int stepsPainted() const { return stepsPainted_; }

private:
    void planStrokes(BoardMain* board);
    bool followTutorial(BoardMain* board, StageTutorial* tutorial, double now);
    bool followItemTutorial(ItemTutorial* tutorial, double now);
    bool useSelectedItem(BoardMain* board);
    bool paintNextStroke(BoardMain* board);
    loom::Vec2 cellPoint(BoardMain* board, int column, int row) const;
    // The first cell the step's answer fills that is not painted yet; false when none is left.
    bool cellToPaint(BoardMain* board, int* index) const;

    PlayerMilestones& tell_;
    PlayerFinger& finger_;
    loom::RefPtr<BoardMain> plannedBoard_;
    std::vector<std::vector<loom::Vec2>> strokes_;
    std::size_t strokesPlanned_ = 0;
    bool shownMidPlay_ = false;
    int stepsPainted_ = 0;
    bool backToFill_ = false;
    double lastTutorialTap_ = -1;
};
