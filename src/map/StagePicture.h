#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"

// The small picture a cleared pot shows: the stage's answer picture as filled squares of 10
// points, first row on top, shrunk to 60 points wide. Pure, so a definition's picture is checked
// without a screen; EpisodeStage draws the squares.
class StagePicture {
public:
    static constexpr float kCellPoints = 10;
    static constexpr float kShownWidth = 60;

    // The "colorinfo" text of a stage definition; "" when the definition is empty, not a JSON
    // object, or has no such text.
    static std::string colorInfo(const std::string& definition);
    // Side of the square picture: the whole part of the square root of the text's length.
    static int side(const std::string& colorInfo);
    // One 10 x 10 square (x, y of its bottom-left corner) for every "1" among the text's first
    // side x side cells, row-major.
    static std::vector<loom::Rect> squares(const std::string& colorInfo);
    // The drawing's scale and place on the pot, for a picture of that side.
    static float scaleFor(int side);
    static loom::Vec2 positionFor(int side);
};
