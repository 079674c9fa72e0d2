#pragma once

// What the board accepts at the moment. The stage scene locks it on pause and unlocks it on resume;
// the item code moves it through aiming and the effect.
enum BoardState {
    BOARD_NOT_READY = -1,
    BOARD_PAINTING = 1,
    BOARD_ITEM_AIMING = 2,
    BOARD_ITEM_EFFECT = 3,
    BOARD_LOCKED = 4,
};
