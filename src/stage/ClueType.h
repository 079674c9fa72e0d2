#pragma once

// Which line a clue set counts: a row (its numbers left of the board) or a column (above it).
enum ClueType {
    CLUE_ROW = 1,
    CLUE_COLUMN = 2,
};
