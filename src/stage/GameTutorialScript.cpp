/*
 * Turns a page id and a screen into a full description of what the overlay draws. pageFor picks a
 * builder by id; each builder starts from page() and adds holes, arrow and flags, mostly with
 * separate numbers for landscape and portrait. Nothing is kept between calls, so a page can be
 * built again for a new screen size at no risk to an earlier result.
 */
#include "stage/GameTutorialScript.h"

#include "stage/GameTutorialId.h"

namespace {

using Page = GameTutorialScript::Page;

// Callers compute in int and convert here, so halves are cut before they become floats: a width of
// 1101 gives a middle of 550, not 550.5.
loom::Rect hole(int x, int top, int width, int height) {
    return loom::Rect(static_cast<float>(x), static_cast<float>(top), static_cast<float>(width),
                      static_cast<float>(height));
}

loom::Vec2 at(int x, int y) {
    return loom::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Marks the page as known, which hasPage tests. What a builder does not set afterwards keeps its
// default: no arrow, touchable holes, holes built before the message.
Page page(const char* textKey, int boxStyle, AlignType align, int offsetY) {
    Page built;
    built.known = true;
    built.textKey = textKey;
    built.boxStyle = boxStyle;
    built.align = align;
    built.offsetY = offsetY;
    return built;
}

Page firstPot(const TutorialScreen& s) {
    Page built = page("tutorial_txt_step0101", 2, ALIGN_MIDDLE_CENTER, 150);
    const int b = s.bottomInset;
    if (s.landscape) {
        built.holes = {hole(320, b + 230, 110, 120)};
        built.points = {at(375, b + 240)};
    } else {
        // For height 1400 and no inset potTop is 200: the hole reaches from y 370 down to 250 and
        // the arrow point is at 380, ten above it. Landscape keeps the same gap of ten.
        const int potTop = s.height / 7 + b;
        built.holes = {hole(s.width / 2 - 55, potTop + 170, 110, 120)};
        built.points = {at(s.width / 2, potTop + 180)};
    }
    built.arrow = ARROW_DOWN;
    built.avatar = true;
    return built;
}

// The step tiles and the Play button of the card.
Page playButton(const TutorialScreen& s) {
    const int w = s.width / 2, h = s.height / 2;
    Page built = s.landscape ? page("tutorial_txt_step0102", 1, ALIGN_TOP_CENTER, 0)
                             : page("tutorial_txt_step0102", 1, ALIGN_BOTTOM_CENTER, 80);
    if (s.landscape) {
        // The second hole is 80 high and the arrow point lies 40 below its top, so at half its
        // height: with h = 500 the top is 314 and the point 274. Portrait keeps this relation, so
        // move hole and point together.
        built.holes = {hole(w - 145, h + 115, 230, 230), hole(w - 205, h - 186, 180, 80)};
        built.points = {at(w - 35, h - 226)};
    } else {
        built.holes = {hole(w - 28, h + 185, 230, 230), hole(w - 90, h - 120, 180, 80)};
        built.points = {at(w + 65, h - 160)};
    }
    built.arrow = ARROW_LEFT;
    built.messageFirst = true;
    return built;
}

Page secondPot(const TutorialScreen& s) {
    Page built = s.landscape ? page("tutorial_txt_step0301", 2, ALIGN_TOP_CENTER, 0)
                             : page("tutorial_txt_step0301", 2, ALIGN_MIDDLE_CENTER, 150);
    const int b = s.bottomInset;
    // In both orientations the left edge matches the first pot's hole and the top is 104 higher:
    // 334 against 230, and 274 against 170.
    built.holes = {s.landscape ? hole(320, b + 334, 110, 110)
                               : hole(s.width / 2 - 55, s.height / 7 + b + 274, 110, 110)};
    // The arrow stands beside the hole.
    built.arrow = ARROW_LEFT;
    built.avatar = true;
    built.tapIcon = true;
    return built;
}

Page bookButton(const TutorialScreen& s) {
    Page built = page("tutorial_txt_step0601", 2, ALIGN_MIDDLE_CENTER, 0);
    // Measured from the right edge: on a width of 1000 the hole covers x 890 to 990, and the arrow
    // point at 940 is its middle.
    built.holes = {hole(s.width - 110, s.bottomInset + 95, 100, 90)};
    built.points = {at(s.width - 60, s.bottomInset + 100)};
    built.arrow = ARROW_DOWN;
    return built;
}

// A jigsaw of the book's page; any touch moves on.
Page bookPage(const TutorialScreen& s, const char* textKey) {
    Page built = page(textKey, 2, ALIGN_BOTTOM_CENTER, 0);
    const int w = s.width / 2, h = s.height / 2;
    // The hole lies right of the middle in landscape and left of it in portrait: for a portrait
    // width of 720 it covers x 134 to 319.
    built.holes = {s.landscape ? hole(w + 62, h + 160, 185, 185) : hole(w - 226, h + 152, 185, 185)};
    built.holesTouchable = false;
    built.tapIcon = true;
    return built;
}

}  // namespace

GameTutorialScript::Page GameTutorialScript::pageFor(int id, const TutorialScreen& screen) {
    switch (id) {
        case GAME_TUTORIAL_FIRST_POT:
            return firstPot(screen);
        case GAME_TUTORIAL_PLAY:
            return playButton(screen);
        case GAME_TUTORIAL_SECOND_POT:
            return secondPot(screen);
        case GAME_TUTORIAL_BOOK_BUTTON:
            return bookButton(screen);
        case GAME_TUTORIAL_BOOK_GIFT:
            return bookPage(screen, "tutorial_txt_step0602");
        case GAME_TUTORIAL_BOOK_EARLY:
            return bookPage(screen, "tutorial_txt_step0603");
        default:
            // The default page has known set to false, so GameTutorial drops such an id before it
            // is queued.
            return Page();
    }
}
