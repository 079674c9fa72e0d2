#pragma once

#include <functional>

// Hands out the tags of recorded popups: 1000, 1001, ..., 2000, then 1000 again. A tag still held
// by an open popup is passed over, so two open popups never share one. Kept by the game manager.
class PopupTagRing {
public:
    static constexpr int kFirstTag = 1000;
    static constexpr int kLastTag = 2000;

    // The next free tag (held tags are those for which isHeld answers true); the ring then moves
    // past it. When every tag is held the next one in turn is handed out all the same.
    int take(const std::function<bool(int)>& isHeld);
    int peek() const { return nextPopupTag; }
    void restart() { nextPopupTag = kFirstTag; }

private:
    static int after(int tag) { return tag >= kLastTag ? kFirstTag : tag + 1; }

    int nextPopupTag = kFirstTag;
};
