#pragma once

// Which scene an option bar serves; 2 is not used.
enum GameState {
    GAME_STATE_MAP = 0,
    GAME_STATE_STAGE = 1,
    GAME_STATE_JIGSAW = 3,
};
