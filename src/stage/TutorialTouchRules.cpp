/*
 * Turns one touch into an outcome for the tutorial overlay. onTouch runs its checks in order and
 * the first that matches decides, with the two hole tests consulted last; nothing is kept between
 * calls.
 */
#include "stage/TutorialTouchRules.h"

#include "stage/TutorialType.h"

bool TutorialTouchRules::isInsideHole(const loom::Rect& hole, const loom::Vec2& point) {
    const float left = hole.origin.x;
    const float right = hole.origin.x + hole.size.width;
    const float top = hole.origin.y;
    // The origin is the top edge, so the height is subtracted: a hole at y 100 with height 40
    // takes points above 60 and below 100.
    const float bottom = hole.origin.y - hole.size.height;
    return left < point.x && point.x < right && bottom < point.y && point.y < top;
}

bool TutorialTouchRules::isInsideAnyHole(const std::vector<loom::Rect>& holes, const loom::Vec2& point) {
    for (const loom::Rect& hole : holes)
        if (isInsideHole(hole, point)) return true;
    return false;
}

TutorialTouchRules::Outcome TutorialTouchRules::onTouch(bool active, const std::vector<loom::Rect>& holes,
                                                        bool holesTouchable, int pageType,
                                                        const loom::Vec2& point) {
    if (!active) return PASS;
    if (holes.empty() || !holesTouchable) return ADVANCE_AND_PASS;
    if (!isInsideAnyHole(holes, point)) return SWALLOW;
    // A board page moves on by what the player does on the board, not by the touch itself.
    return pageType == TUTORIAL_STAGE ? PASS : ADVANCE_AND_PASS;
}
