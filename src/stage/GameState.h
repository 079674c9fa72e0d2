#pragma once

// Which scene an option bar serves. 2 was left out when the jigsaw got its own value.
enum GameState {
    GAME_STATE_MAP = 0,
    GAME_STATE_STAGE = 1,
    GAME_STATE_JIGSAW = 3,
};
