/*
 * Keeps no state: a length from one step goes back in to give the next, and is turned into text
 * separately.
 */
#include "core/LoadingTextCycle.h"

#include <algorithm>

namespace {
// The two characters that come and go at the end of the text.
const int kCycledBytes = 2;

// In UTF-8, each byte of a character after its first has the form 10xxxxxx.
bool continuesCharacter(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
}  // namespace

int LoadingTextCycle::firstLength(int textBytes) {
    return textBytes - kCycledBytes;
}

int LoadingTextCycle::nextLength(int shownLength, int textBytes) {
    const int shortest = textBytes - kCycledBytes;
    const int next = shownLength + 1;
    // For 10 bytes the lengths run 8, 9, 10, then 8 again; anything below 7 also restarts at 8.
    if (shownLength >= textBytes || next < shortest) return shortest;
    return next;
}

std::string LoadingTextCycle::shownText(const std::string& text, int length) {
    std::size_t cut = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size())));
    while (cut > 0 && cut < text.size() && continuesCharacter(static_cast<unsigned char>(text[cut]))) --cut;
    return text.substr(0, cut);
}
