#pragma once

// The direction a tutorial arrow points. 0 draws no arrow either.
enum ArrowType : int {
    ARROW_NONE = 1,
    ARROW_UP = 2,
    ARROW_LEFT = 3,
    ARROW_RIGHT = 4,
    ARROW_DOWN = 5,
};
