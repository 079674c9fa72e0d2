/*
 * Looks up the button hole and message key for an item kind, using tables indexed by kind minus
 * one. Each table needs an entry for each of the five kinds, and the kind is checked before any
 * lookup.
 */
#include "stage/ItemTutorialScript.h"

#include <algorithm>

namespace {

const int kLandscapeX[] = {0, 98, 196, 54, 152};
const int kLandscapeY[] = {0, 0, 0, -97, -97};
const int kPortraitX[] = {0, 92, 184, 276, 364};
const char* const kTextKeys[] = {"tutorial_txt_step0701", "tutorial_txt_step0801", "tutorial_txt_step0901",
                                 "tutorial_txt_step1001", "tutorial_txt_step1101"};

}  // namespace

loom::Rect ItemTutorialScript::holeFor(int kind, const TutorialScreen& s) {
    if (!isItemKind(kind)) return loom::Rect();
    const int i = kind - 1;
    const float side = static_cast<float>(kHoleSide);
    if (s.landscape) {
        const int dx = s.sideInset + kLandscapeX[i];
        const int dy = kLandscapeY[i];
        // At width 2200 the first value is 620 - 310 = 310; at 1100 or less it is zero or
        // negative, so the side inset takes over.
        const int edge = std::max(s.width * 310 / 1100 - 310, s.sideInset);
        return loom::Rect(static_cast<float>(dx + 27 + edge), static_cast<float>(dy + s.height - 339), side,
                          side);
    }
    // With no inset this is 96, or 196 above a bottom banner.
    const int top = s.bottomInset + 96 + (s.bottomBanner ? 100 : 0);
    return loom::Rect(static_cast<float>(kPortraitX[i] + s.width - 466), static_cast<float>(top), side, side);
}

std::string ItemTutorialScript::textKey(int kind) {
    return isItemKind(kind) ? kTextKeys[kind - 1] : "";
}
