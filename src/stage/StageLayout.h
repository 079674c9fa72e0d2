#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"

// Where the parts of the stage scene go: the episode background, the holder that carries the
// sketchbook (beside the HUD in landscape, above it in portrait), the board on the sketchbook's
// lower-left corner, the small step frame in the sketchbook's top-left corner with its lettered
// tabs and the previews of finished steps. Whole-point arithmetic, halves truncated, as the rest
// of the screen layout. StageMain uses it when it is built, for every step and on size changes.
class StageLayout {
public:
    static constexpr int kStepCount = 4;
    static constexpr int kBoardSize = 457;
    // Side of a step tab and of a step preview in the frame.
    static constexpr int kTabSide = 42;
    static constexpr float kSquareSide = 50;

    static loom::Vec2 holderPosition(int width, int height, bool landscape, bool bottomBanner);
    // The step frame inside the holder, in the sketchbook's top-left corner.
    static loom::Vec2 framePosition(const loom::Size2& frame, const loom::Size2& sketchbook);
    // The board's origin: the sketchbook's lower-left corner.
    static loom::Vec2 boardPosition(const loom::Vec2& holder, const loom::Size2& sketchbook);

    // The steps still to come after the current one, each shown as a lettered tab.
    static std::vector<int> tabSteps(int currentStep);
    // Centre of a step's tab in the frame; the first step's place for any other number.
    static loom::Vec2 tabPosition(int step);
    static const char* stepLetter(int step);

    // Where a finished step's preview group sits in the frame.
    static loom::Vec2 previewPosition(int step);
    // Side of one preview square for a step side of n cells.
    static float previewCell(int side);
    // Centres of the painted squares ('1') of a step result, row-major over n columns.
    static std::vector<loom::Vec2> previewSquares(const std::string& stepResult, int side);
};
