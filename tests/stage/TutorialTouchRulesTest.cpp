/*
 * Checks with tables of plain values how a touch point is matched against a tutorial page's holes,
 * and what the touch then leads to. The first test settles the geometry that the second builds on:
 * a point on a hole's edge counts as outside, so on a page with touchable holes it is swallowed.
 * The functions are called directly, without a scene or a page object.
 */
#include <gtest/gtest.h>

#include "stage/TutorialTouchRules.h"
#include "stage/TutorialType.h"

namespace {

using Outcome = TutorialTouchRules::Outcome;

// A hole whose top edge is at y 500: it covers x 100..180 and y 440..500.
const loom::Rect kHole(100, 500, 80, 60);

// The corner rows lie half a point inside and the edge rows exactly on the border, which pins a
// strict comparison on all four sides. The row at y 530 guards the meaning of origin.y: taken as
// the bottom edge, the hole would cover y 500..560 and wrongly contain that point.
TEST(TutorialTouchRules, OnlyPointsStrictlyInsideAHoleAreInside) {
    const struct {
        const char* name;
        loom::Vec2 point;
        bool inside;
    } cases[] = {
        {"centre", {140, 470}, true},
        {"just inside the top-left corner", {100.5f, 499.5f}, true},
        {"just inside the bottom-right corner", {179.5f, 440.5f}, true},
        {"on the left edge", {100, 470}, false},
        {"on the right edge", {180, 470}, false},
        {"on the top edge", {140, 500}, false},
        {"on the bottom edge", {140, 440}, false},
        {"above, where a bottom-edge reading would put the hole", {140, 530}, false},
        {"left of it", {50, 470}, false},
        {"below it", {140, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TutorialTouchRules::isInsideHole(kHole, c.point), c.inside);
    }
}

TEST(TutorialTouchRules, WhatATouchDoesByPageAndPlace) {
    // The second hole covers x 600..700 and y 200..300, so the point (650, 250) tests that a match
    // is not limited to the first hole in the list.
    const std::vector<loom::Rect> twoHoles = {kHole, loom::Rect(600, 300, 100, 100)};
    const struct {
        const char* name;
        // An inactive page takes precedence over the holes: the same list gives PASS both inside
        // and outside them.
        bool active;
        std::vector<loom::Rect> holes;
        // When false, the point's place no longer matters: a touch advances and passes even in a
        // board page's hole, where it would otherwise only pass. An empty hole list gives the same
        // result.
        bool holesTouchable;
        // Matters in these rows only for a touch inside a touchable hole, where TUTORIAL_STAGE
        // gives PASS and the other two types give ADVANCE_AND_PASS.
        int pageType;
        loom::Vec2 point;
        Outcome outcome;
    } cases[] = {
        {"page not ready: the game has it",
         false,
         twoHoles,
         true,
         TUTORIAL_GAME,
         {10, 10},
         TutorialTouchRules::PASS},
        {"page not ready, in a hole",
         false,
         twoHoles,
         true,
         TUTORIAL_GAME,
         {140, 470},
         TutorialTouchRules::PASS},
        {"game page, first hole",
         true,
         twoHoles,
         true,
         TUTORIAL_GAME,
         {140, 470},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"game page, second hole",
         true,
         twoHoles,
         true,
         TUTORIAL_GAME,
         {650, 250},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"game page, outside", true, twoHoles, true, TUTORIAL_GAME, {10, 10}, TutorialTouchRules::SWALLOW},
        {"game page, on an edge",
         true,
         twoHoles,
         true,
         TUTORIAL_GAME,
         {100, 470},
         TutorialTouchRules::SWALLOW},
        {"item page, in the hole",
         true,
         twoHoles,
         true,
         TUTORIAL_ITEM,
         {140, 470},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"item page, outside", true, twoHoles, true, TUTORIAL_ITEM, {10, 10}, TutorialTouchRules::SWALLOW},
        {"board page, in the hole: reaches the board only",
         true,
         twoHoles,
         true,
         TUTORIAL_STAGE,
         {140, 470},
         TutorialTouchRules::PASS},
        {"board page, outside", true, twoHoles, true, TUTORIAL_STAGE, {10, 10}, TutorialTouchRules::SWALLOW},
        {"holes not touchable, outside",
         true,
         twoHoles,
         false,
         TUTORIAL_GAME,
         {10, 10},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"holes not touchable, board page, in a hole",
         true,
         twoHoles,
         false,
         TUTORIAL_STAGE,
         {140, 470},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"no holes, board page",
         true,
         {},
         true,
         TUTORIAL_STAGE,
         {10, 10},
         TutorialTouchRules::ADVANCE_AND_PASS},
        {"no holes, game page",
         true,
         {},
         true,
         TUTORIAL_GAME,
         {10, 10},
         TutorialTouchRules::ADVANCE_AND_PASS},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share one expectation and the loop
        // goes on after a mismatch.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TutorialTouchRules::onTouch(c.active, c.holes, c.holesTouchable, c.pageType, c.point),
                  c.outcome);
    }
}

}  // namespace
