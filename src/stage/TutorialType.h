#pragma once

// The kind of a tutorial page, which decides what a touch inside one of its holes does: on a board
// page it only reaches the board (a game event moves the page on); on the other pages it also moves
// the page on. 2 is not used.
enum TutorialType : int {
    TUTORIAL_STAGE = 1,
    TUTORIAL_ITEM = 3,
    TUTORIAL_GAME = 4,
};
