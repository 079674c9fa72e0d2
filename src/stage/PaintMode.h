#pragma once

// What a stroke does to the cells it walks: the HUD toggle picks fill or mark; a mark stroke that
// starts on a marked cell unmarks instead.
enum PaintMode {
    PAINT_FILL = 1,
    PAINT_MARK = 2,
    PAINT_UNMARK = -1,
};
