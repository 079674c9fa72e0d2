/*
 * Computes positions and sizes for the stage scene from the numbers passed in, keeping no state.
 * Steps run from 1 to 4 in two columns and two rows, the same order in which StageInfo cuts the
 * picture.
 */
#include "stage/StageLayout.h"

namespace {

const char* const kLetters[] = {"A", "B", "C", "D"};
const loom::Vec2 kTabPlaces[] = {{-24, 25}, {19, 25}, {-24, -18}, {19, -18}};

bool isStep(int step) {
    return step >= 1 && step <= StageLayout::kStepCount;
}

}  // namespace

// Multiplying before dividing keeps the fraction until the end: a portrait height of 1920 gives
// 1134 with the bottom banner and 942 without it.
loom::Vec2 StageLayout::holderPosition(int width, int height, bool landscape, bool bottomBanner) {
    if (landscape) return loom::Vec2(static_cast<float>(width * 730 / 1100), static_cast<float>(height / 2));
    const int y = bottomBanner ? height * 650 / 1100 : height * 540 / 1100;
    return loom::Vec2(static_cast<float>(width / 2), static_cast<float>(y));
}

// Measured from the sketchbook's centre, with a margin of 8 and 4 points. A 100-point frame on a
// 500-point book lands at (-192, 204).
loom::Vec2 StageLayout::framePosition(const loom::Size2& frame, const loom::Size2& sketchbook) {
    const int frameWidth = static_cast<int>(frame.width);
    const int frameHeight = static_cast<int>(frame.height);
    const int bookWidth = static_cast<int>(sketchbook.width);
    const int bookHeight = static_cast<int>(sketchbook.height);
    return loom::Vec2(static_cast<float>(frameWidth / 2 - bookWidth / 2 + 8),
                      static_cast<float>(bookHeight / 2 - frameHeight / 2 + 4));
}

loom::Vec2 StageLayout::boardPosition(const loom::Vec2& holder, const loom::Size2& sketchbook) {
    return loom::Vec2(holder.x - static_cast<float>(static_cast<int>(sketchbook.width) / 2),
                      holder.y - static_cast<float>(static_cast<int>(sketchbook.height) / 2));
}

// Step 2 gives 3 and 4; the last step gives an empty list.
std::vector<int> StageLayout::tabSteps(int currentStep) {
    std::vector<int> steps;
    for (int step = 1; step <= kStepCount; ++step)
        if (step > currentStep) steps.push_back(step);
    return steps;
}

loom::Vec2 StageLayout::tabPosition(int step) {
    return kTabPlaces[isStep(step) ? step - 1 : 0];
}

const char* StageLayout::stepLetter(int step) {
    return kLetters[isStep(step) ? step - 1 : 0];
}

loom::Vec2 StageLayout::previewPosition(int step) {
    const bool leftColumn = step == 1 || step == 3;
    const bool topRow = step == 1 || step == 2;
    return loom::Vec2(leftColumn ? -45.0f : -2.0f, topRow ? 46.0f : 3.0f);
}

float StageLayout::previewCell(int side) {
    return side > 0 ? static_cast<float>(kTabSide) / static_cast<float>(side) : 0;
}

std::vector<loom::Vec2> StageLayout::previewSquares(const std::string& stepResult, int side) {
    std::vector<loom::Vec2> centres;
    if (side < 1) return centres;
    const float cell = previewCell(side);
    for (int k = 0; k < static_cast<int>(stepResult.size()); ++k) {
        if (stepResult[k] != '1') continue;
        centres.emplace_back(cell / 2 + cell * static_cast<float>(k % side),
                             -cell * static_cast<float>(k / side) - cell / 2);
    }
    return centres;
}
