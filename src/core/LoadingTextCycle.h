#pragma once

#include <string>

// How much of the loading text the loading overlay shows at each step: the text less its last two
// characters, then one more, then the whole, then again from the start ("Loading." "Loading.."
// "Loading..." for a text ending in three dots). Lengths count bytes of the text.
class LoadingTextCycle {
public:
    // The length shown first; not above 0 means nothing is shown yet.
    static int firstLength(int textBytes);
    // The length after `shownLength`, for a text of `textBytes` bytes.
    static int nextLength(int shownLength, int textBytes);
    // The first `length` bytes of the text, within its size. A cut never splits a character: it
    // falls back to the last whole one, so a text ending in Hangul or kana never shows a broken one.
    static std::string shownText(const std::string& text, int length);
};
