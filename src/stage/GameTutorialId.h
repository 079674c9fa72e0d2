#pragma once

// The pages of the game tutorial, which point at controls outside the board. The episode map shows
// 1, 3 and 4, the first stage-start card 2, the jigsaw book 5 or 6.
enum GameTutorialId : int {
    // The map on the first visit: the first stage pot.
    GAME_TUTORIAL_FIRST_POT = 1,
    // The first stage-start card: its step tiles and the Play button.
    GAME_TUTORIAL_PLAY = 2,
    // The map after the first clear: the second stage pot.
    GAME_TUTORIAL_SECOND_POT = 3,
    // The map once the jigsaw gift became due: the jigsaw-book button.
    GAME_TUTORIAL_BOOK_BUTTON = 4,
    // The jigsaw book after the gift.
    GAME_TUTORIAL_BOOK_GIFT = 5,
    // The jigsaw book before stage 10 is cleared.
    GAME_TUTORIAL_BOOK_EARLY = 6,
};
