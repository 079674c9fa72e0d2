#pragma once

// What a text box would do with a text that overflows it. The box only keeps the value: it always
// shrinks to fit. Every screen passes TEXT_OVERFLOW_SHRINK.
enum TextOverFlow {
    TEXT_OVERFLOW_NONE = 0,
    TEXT_OVERFLOW_CLAMP = 1,
    TEXT_OVERFLOW_SHRINK = 2,
    TEXT_OVERFLOW_RESIZE_HEIGHT = 3,
};
