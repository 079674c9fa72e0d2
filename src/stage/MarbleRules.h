#pragma once

// How the stock of paint marbles answers a change: a wrong cell takes one, bought marbles give
// three back. The stock never goes below none and never above five, and running dry is announced
// only on the marble that empties it. MarblePanel applies it and draws the result.
class MarbleRules {
public:
    static constexpr int kMarbleCount = 5;

    struct Change {
        // The stock after the change.
        int count = kMarbleCount;
        // The marble that breaks, -1 for none.
        int brokenIndex = -1;
        // Marbles 0 .. wholeCount - 1 show whole again; 0 for none.
        int wholeCount = 0;
        bool extraPaint = false;
        bool outOfPaint = false;
    };

    // Changes other than -1, +1 and +3 leave everything as it was, and so does a wrong cell with
    // no marble left (the board is paused by then; a late one must not bring the stock below zero
    // or announce running dry again).
    static Change apply(int count, int change);
    static bool isKnownChange(int change) { return change == -1 || change == 1 || change == 3; }
};
