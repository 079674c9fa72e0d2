#pragma once

// The arithmetic of a lazily built list, kept apart from the nodes: which rows are near the
// visible part after the list has scrolled a given distance, how many lines a grid needs, and
// where to scroll so that one line sits in the middle. Used by ListScrollView.
class ListWindow {
public:
    // scrolled: how far the content has moved from its start, in whole points; viewLength: the
    // view along the scroll direction; itemSize: one line's length; perLine: rows side by side.
    ListWindow(int scrolled, int viewLength, int itemSize, int perLine);

    // Visit the row indexes (0-based) in order: a tag without a row pushes the end one further.
    void skipMissingRow() { ++lastRow; }
    bool admits(int index) const { return index >= firstRow - 1 && index <= lastRow; }
    int first() const { return firstRow; }
    int last() const { return lastRow; }

    // Lines that hold count rows at perLine a line (count itself for a plain list).
    static int lineCount(int count, int perLine);
    // Percent of the scroll range (0 top or left .. 100) that centres line `index`. False when
    // nothing should move: everything fits, or the content is no longer than the view.
    static bool centrePercent(int index, int itemSize, int perLine, int itemCount, int viewLength,
                              float innerLength, float* percent);

private:
    int firstRow;
    int lastRow;
};
