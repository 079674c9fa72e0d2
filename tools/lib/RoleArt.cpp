/*
 * Draws a placeholder picture from its list entry and its role. A bitmap of the entry's size is
 * made, a sheet is split into numbered frames, and each frame is passed by role name to the
 * routine that paints it; a role without a routine gets a label showing the file name. The
 * routines put their own painter over the shared bitmap and layer shapes from back to front, so
 * the order of the calls decides what stays visible. Most sizes are shares of the frame, while
 * colours, symbols and words come from the role's details or a default.
 */
#include "RoleArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Painter.h"

namespace gkt {

namespace {

const Rgba kInk = {60, 44, 36, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kClear = {0, 0, 0, 0};
// The frame number of a picture that is no sheet.
const int kSinglePicture = -1;

// The lookup's result is not checked. The colour starts as the fallback, which survives an unknown
// name as long as colourByName leaves its output alone then.
Rgba named(const std::string& name, Rgba fallback = {150, 152, 158, 255}) {
    Rgba colour = fallback;
    colourByName(name, &colour);
    return colour;
}

// The smallest cap of a nine-slice picture (its borders must fit there), else a share of the side.
float capRoom(const PictureEntry& entry, float share) {
    const float side = static_cast<float>(std::min(entry.width, entry.height));
    float room = side * share;
    for (const auto& r : entry.centreRects) {
        // Left, top, right and bottom margins around the centre rectangle. For a 60 x 40 picture
        // with centre 12,10,36,20 and share 0.35, room starts at 14 and the caps 12, 10, 12, 10
        // bring it down to 10. A margin of zero means no cap on that side and is skipped, as it
        // would otherwise force the result to the floor of 2.
        const float caps[4] = {float(r[0]), float(r[1]), float(entry.width - r[0] - r[2]),
                               float(entry.height - r[1] - r[3])};
        for (float cap : caps)
            if (cap > 0) room = std::min(room, cap);
    }
    return std::max(2.0f, room);
}

// Pictures in one folder share a pastel colour that stays the same from run to run, because it
// depends only on the folder's text. A path without a slash is hashed whole.
Rgba folderColour(const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    uint32_t hash = 2166136261u;
    // FNV-1a hashing; it relies on the multiplication wrapping at 32 bits, which unsigned
    // arithmetic guarantees.
    for (unsigned char c : folder) hash = (hash ^ c) * 16777619u;
    const float hue = (hash % 360) / 60.0f, s = 0.35f, v = 0.9f;
    // HSV to RGB with hue in sixths of the circle. A remainder of 90 gives hue 1.5, c 0.315, x
    // 0.1575 and m 0.585, so case 1 yields red 189, green about 230 and blue 149.
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto channel = [&](float f) { return static_cast<uint8_t>((f + m) * 255.0f + 0.5f); };
    return {channel(r), channel(g), channel(b), 255};
}

// Two code points still count as a symbol, because a button sets such a pair side by side instead
// of writing it as a word.
bool oneSymbol(const std::string& text) { return decodeUtf8(text).size() <= 2; }

}  // namespace

Bitmap RoleArt::draw(const PictureEntry& entry, const PictureRole& role) const {
    Bitmap picture(entry.width, entry.height);
    // A sheet without a usable frame size is drawn as one picture, which also keeps the divisions
    // below from dividing by zero.
    if (entry.kind == "sheet" && entry.frameWidth > 0 && entry.frameHeight > 0) {
        // Whole frames only: pixels left over at the right or bottom edge belong to no frame.
        // Frames are numbered in reading order, so with 4 columns the one in row 1, column 2 is
        // number 6.
        const int columns = entry.width / entry.frameWidth, rows = entry.height / entry.frameHeight;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                drawFrame(picture, entry, role, c * entry.frameWidth, r * entry.frameHeight, entry.frameWidth,
                          entry.frameHeight, r * columns + c);
        return picture;
    }
    // Passing kSinglePicture instead of 0 lets routines tell a lone picture from the first frame
    // of a sheet.
    drawFrame(picture, entry, role, 0, 0, entry.width, entry.height, kSinglePicture);
    return picture;
}

// Picks the routine by exact role name. Most take the frame's rectangle as floats; the word
// routine keeps the integers because it lays out text boxes in whole pixels. A new role needs its
// own line here, or it ends up as a label.
void RoleArt::drawFrame(Bitmap& b, const PictureEntry& e, const PictureRole& r, int x, int y, int w, int h,
                        int frame) const {
    const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
    const std::string& role = r.role;
    if (role == "button") return button(b, e, r, fx, fy, fw, fh, frame);
    if (role == "tab") return tab(b, r, fx, fy, fw, fh);
    if (role == "panel") return panel(b, e, r, fx, fy, fw, fh);
    if (role == "frame") return frameBorder(b, e, r, fx, fy, fw, fh);
    if (role == "banner") return banner(b, r, fx, fy, fw, fh);
    // No rectangle is passed, as this routine fills the whole bitmap.
    if (role == "backdrop") return backdrop(b, r);
    if (role == "icon") return icon(b, r, fx, fy, fw, fh, frame);
    if (role == "badge") return badge(b, r, fx, fy, fw, fh);
    if (role == "coin") return coin(b, fx, fy, fw, fh);
    if (role == "wand") return wand(b, r, fx, fy, fw, fh);
    if (role == "lock") return lock(b, fx, fy, fw, fh);
    if (role == "stamp") return stamp(b, fx, fy, fw, fh);
    if (role == "marble") return marble(b, fx, fy, fw, fh, frame);
    if (role == "piece") return piece(b, r, fx, fy, fw, fh);
    if (role == "cell") return cell(b, r, fx, fy, fw, fh);
    if (role == "avatar") return avatar(b, r, fx, fy, fw, fh);
    if (role == "word") return word(b, r, x, y, w, h, frame);
    if (role == "flag") return flag(b, r, fx, fy, fw, fh);
    if (role == "pot") return pot(b, r, fx, fy, fw, fh);
    if (role == "portal") return portal(b, r, fx, fy, fw, fh);
    if (role == "grid") return grid(b, fx, fy, fw, fh);
    if (role == "nonogram") return nonogram(b, fx, fy, fw, fh);
    if (role == "loading") return loading(b, fx, fy, fw, fh, frame);
    if (role == "line") return line(b, r, fx, fy, fw, fh);
    if (role == "thumb") return thumb(b, e, fx, fy, fw, fh);
    // Replaces the entire bitmap, not just the current frame, so a sheet with an unknown role
    // shows one label across all of it.
    b = drawLabel(e);
}

Bitmap RoleArt::drawLabel(const PictureEntry& entry) const {
    Bitmap picture(entry.width, entry.height);
    Painter paint(picture);
    const Rgba fill = folderColour(entry.path);
    const float radius = std::min(entry.width, entry.height) * 0.15f;
    paint.roundedBox(0, 0, float(entry.width), float(entry.height), radius, shade(fill, 1.1f), fill);
    paint.roundedBorder(0, 0, float(entry.width), float(entry.height), radius, 2, shade(fill, 0.6f));
    const int pad = 4;
    // The name sits in the lower third, 4 pixels off the edges. In a 90 x 60 picture the text box
    // starts at y 40 and is 60 / 3 - 4 = 16 high, ending at 56.
    paint.text(words_, shortName(entry.path), pad, entry.height * 2 / 3, entry.width - 2 * pad,
               entry.height / 3 - pad, shade(fill, 0.45f), 16);
    return picture;
}

// Rounded, lighter at the top, a gloss, a darker rim; the symbol or word in white on it. A
// second frame of a sheet is the button switched off: greyed and struck through.
void RoleArt::button(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w, float h,
                     int frame) const {
    Painter paint(b);
    Rgba base = named(r.detail(0, "gray"));
    // A single picture has frame -1, and -1 % 2 is -1 in C++, so it is never drawn as switched
    // off. Odd frames drop the role's colour for gray.
    if (frame % 2 == 1) base = shade(named("gray"), 0.9f);
    // The corner must fit both the nine-slice caps and this frame, since a corner reaching into
    // the centre would be distorted by stretching.
    const float radius = std::min(capRoom(e, 0.35f), std::min(w, h) * 0.35f);
    const float rim = std::max(2.0f, std::min(w, h) * 0.05f);
    paint.roundedBox(x, y, w, h, radius, shade(base, 0.55f), shade(base, 0.55f));
    // The face is inset over the dark box, which remains visible as the rim. It begins one rim
    // from the top but ends 1.5 rims from the bottom, so the lower edge looks thicker.
    paint.roundedBox(x + rim, y + rim, w - 2 * rim, h - 2.5f * rim, radius - rim, shade(base, 1.25f), base);
    paint.roundedBox(x + 2 * rim, y + 1.5f * rim, w - 4 * rim, (h - 3 * rim) * 0.4f, radius - 2 * rim,
                     withAlpha(kWhite, 90), withAlpha(kWhite, 20));
    const std::string& mark = r.detail(1, "");
    if (!mark.empty()) {
        const float size = std::min(w, h) * 0.55f;
        if (oneSymbol(mark)) {
            const auto codes = decodeUtf8(mark);
            // Two symbols are made smaller and set around the middle. On a 100 x 100 button, size
            // is 55 and step 19.25, so they sit about 9.6 pixels left and right of the centre at
            // size 38.5.
            const float step = codes.size() > 1 ? size * 0.35f : 0;
            for (size_t i = 0; i < codes.size(); ++i)
                paint.glyph(symbols_, codes[i], x + w / 2 + (float(i) - (codes.size() - 1) / 2.0f) * step, y + h / 2,
                            codes.size() > 1 ? size * 0.7f : size, kWhite, shade(base, 0.4f), 2);
        } else {
            // Longer marks use the word font, kept two rims inside the edges and at most half the
            // button's height.
            paint.text(words_, mark, int(x + rim * 2), int(y + rim * 2), int(w - rim * 4), int(h - rim * 4), kWhite,
                       int(h * 0.5f));
        }
    }
    // Drawn last so that the stroke runs over the symbol or word.
    if (frame % 2 == 1) paint.line(x + w * 0.2f, y + h * 0.8f, x + w * 0.8f, y + h * 0.2f, rim * 1.5f, shade(base, 0.5f));
}

void RoleArt::tab(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named(r.detail(0, "wood"));
    const float radius = std::min(w, h) * 0.25f;
    paint.roundedBox(x, y, w, h, radius, shade(base, 1.2f), shade(base, 0.9f));
    paint.roundedBorder(x, y, w, h, radius, 3, shade(base, 0.55f));
    // The symbol is optional: without a second detail the string is empty and there is no first
    // code point to draw. Further code points are ignored.
    const auto codes = decodeUtf8(r.detail(1, ""));
    if (!codes.empty()) paint.glyph(symbols_, codes[0], x + w / 2, y + h / 2, std::min(w, h) * 0.55f, kWhite, shade(base, 0.4f), 2);
}

// Opaque inside: the screens write and draw on it.
void RoleArt::panel(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba fill = named(r.detail(0, "cream"));
    const Rgba border = named(r.detail(1, "wood"));
    // The radius comes from the tightest of three limits, so small caps win over the frame's own
    // size. With a 200 x 200 picture and caps of 30, the limits are 30, 40 and 36, giving 30; the
    // band's are 10, 6 and 9, giving 6.
    const float radius = std::min({capRoom(e, 0.2f), std::min(w, h) * 0.2f, 36.0f});
    const float band = std::max(1.5f, std::min({capRoom(e, 0.1f) * 0.5f, std::min(w, h) * 0.03f, 9.0f}));
    paint.roundedBox(x, y, w, h, radius, shade(fill, 1.05f), shade(fill, 0.94f));
    paint.roundedBorder(x, y, w, h, radius, band, border);
}

// Only the border: whatever lies under it shows through the middle.
void RoleArt::frameBorder(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w,
                          float h) const {
    Painter paint(b);
    const Rgba border = named(r.detail(0, "brown"));
    const float radius = std::min({capRoom(e, 0.2f), std::min(w, h) * 0.2f, 36.0f});
    const float band = std::max(2.0f, std::min({capRoom(e, 0.1f) * 0.6f, std::min(w, h) * 0.08f, 9.0f}));
    paint.roundedBorder(x, y, w, h, radius, band, border);
    // A lighter line within the border itself: it starts 0.3 of the band in from the edge and is
    // 0.3 wide, so it ends at 0.6 and leaves border colour on both sides.
    paint.roundedBorder(x + band * 0.3f, y + band * 0.3f, w - band * 0.6f, h - band * 0.6f, radius, band * 0.3f,
                        shade(border, 1.4f));
}

void RoleArt::banner(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named(r.detail(0, "purple"));
    const float fold = h * 0.25f;
    // The tails come first so that the strip covers their inner ends. At height 40, fold is 10: a
    // tail reaches 15 pixels in while the strip starts at 10, so they overlap by 5. The fifth
    // corner pulls the outer edge inwards to form the notch.
    paint.polygon({{x, y + h * 0.2f}, {x + fold * 1.5f, y + h * 0.2f}, {x + fold * 1.5f, y + h}, {x, y + h},
                   {x + fold, y + h * 0.6f}},
                  shade(base, 0.6f));
    paint.polygon({{x + w, y + h * 0.2f}, {x + w - fold * 1.5f, y + h * 0.2f}, {x + w - fold * 1.5f, y + h},
                   {x + w, y + h}, {x + w - fold, y + h * 0.6f}},
                  shade(base, 0.6f));
    paint.roundedBox(x + fold, y, w - 2 * fold, h * 0.85f, h * 0.2f, shade(base, 1.25f), base);
    paint.roundedBorder(x + fold, y, w - 2 * fold, h * 0.85f, h * 0.2f, 3, shade(base, 0.55f));
}

void RoleArt::backdrop(Bitmap& b, const PictureRole& r) const {
    Painter paint(b);
    const float w = float(b.width()), h = float(b.height());
    paint.roundedBox(0, 0, w, h, 0, named(r.detail(0, "sky")), named(r.detail(1, "mint")));
    // Soft dots, so a scrolled screen shows it moves.
    const float step = w / 12;
    for (int row = 0; row * step < h; ++row)
        for (int column = 0; column * step < w; ++column) {
            // Odd rows move half a step to the right, which staggers the dots. At width 240 the
            // step is 20, so even rows have dots at 0, 20, 40 and odd rows at 10, 30, 50.
            const float cx = column * step + (row % 2 ? step / 2 : 0), cy = row * step + step / 2;
            paint.disc(cx, cy, step * 0.12f, withAlpha(kWhite, 50));
        }
}

void RoleArt::icon(Bitmap& b, const PictureRole& r, float x, float y, float w, float h, int frame) const {
    Painter paint(b);
    // The symbol is detail 0 and the colour detail 1 here, the reverse of the button and the tab.
    const Rgba colour = named(r.detail(1, "white"));
    const auto codes = decodeUtf8(r.detail(0, "?"));
    if (codes.empty()) return;
    // The frames of an animated item swell and fade a little, one after the other.
    const float grow = frame == kSinglePicture ? 1.0f : 1.0f - 0.06f * float(frame % 6);
    const float size = std::min(w, h) * 0.8f * grow;
    // The outline grows with the icon, 5 pixels at 90, and never drops below one, so small icons
    // keep theirs.
    const int outline = std::max(1, int(std::min(w, h) / 18));
    paint.glyph(symbols_, codes[0], x + w / 2, y + h / 2, size, colour, shade(colour, 0.35f), outline);
}

void RoleArt::badge(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named(r.detail(0, "red"));
    paint.roundedBox(x + 1, y + 1, w - 2, h - 2, h * 0.35f, shade(base, 1.2f), base);
    paint.roundedBorder(x + 1, y + 1, w - 2, h - 2, h * 0.35f, 2, shade(base, 0.55f));
    // Detail 1 is the text. Its box leaves 4 pixels at the sides and 3 above and below, clear of
    // the 2-pixel border that starts 1 pixel in.
    paint.text(words_, r.detail(1, "!"), int(x + 4), int(y + 3), int(w - 8), int(h - 6), kWhite, int(h * 0.6f));
}

void RoleArt::coin(Bitmap& b, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba gold = named("gold");
    const float radius = std::min(w, h) * 0.45f, cx = x + w / 2, cy = y + h / 2;
    paint.disc(cx, cy, radius, shade(gold, 0.6f));
    // The face is smaller than the dark disc and moved up by 0.05 of the radius. That leaves 0.07
    // of dark edge above but 0.17 below, which makes the coin look thick.
    paint.disc(cx, cy - radius * 0.05f, radius * 0.88f, gold);
    paint.ring(cx, cy - radius * 0.05f, radius * 0.7f, std::max(1.0f, radius * 0.08f), shade(gold, 0.75f));
    paint.glyph(words_, '$', cx, cy - radius * 0.05f, radius * 0.9f, shade(gold, 0.55f));
}

void RoleArt::wand(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba star = named(r.detail(0, "gold"));
    const float side = std::min(w, h);
    const float x0 = x + w / 2 - side * 0.35f, y0 = y + h / 2 + side * 0.38f;
    const float x1 = x + w / 2 + side * 0.12f, y1 = y + h / 2 - side * 0.1f;
    // The same stroke twice: the wider ink one shows around the wood as an outline, 2.5 pixels on
    // each side when the side is 100. The star follows so that it lies over the tip of the stick.
    paint.line(x0, y0, x1, y1, side * 0.12f, kInk);
    paint.line(x0, y0, x1, y1, side * 0.07f, named("wood"));
    paint.glyph(symbols_, 0x2605, x1 + side * 0.08f, y1 - side * 0.12f, side * 0.55f, star, shade(star, 0.4f),
                std::max(1, int(side / 24)));
}

void RoleArt::lock(Bitmap& b, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba metal = named("gold");
    const float side = std::min(w, h), cx = x + w / 2;
    const float bodyTop = y + h * 0.45f;
    // The ring is centred on the body's top edge and must be drawn before it: the body hides the
    // lower half, and the upper half remains as the shackle.
    paint.ring(cx, bodyTop, side * 0.26f, side * 0.1f, named("silver"));
    paint.roundedBox(cx - side * 0.38f, bodyTop, side * 0.76f, side * 0.5f, side * 0.1f, shade(metal, 1.2f), metal);
    paint.roundedBorder(cx - side * 0.38f, bodyTop, side * 0.76f, side * 0.5f, side * 0.1f, std::max(1.0f, side * 0.05f),
                        shade(metal, 0.5f));
    paint.disc(cx, bodyTop + side * 0.22f, side * 0.07f, kInk);
}

void RoleArt::stamp(Bitmap& b, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba red = named("red");
    const float radius = std::min(w, h) * 0.44f, cx = x + w / 2, cy = y + h / 2;
    // Only rings and a star, with no disc behind them, so the space between is left unpainted.
    paint.ring(cx, cy, radius, radius * 0.12f, red);
    paint.ring(cx, cy, radius * 0.78f, radius * 0.05f, red);
    paint.glyph(symbols_, 0x2605, cx, cy, radius * 1.05f, red);
}

void RoleArt::marble(Bitmap& b, float x, float y, float w, float h, int frame) const {
    Painter paint(b);
    static const char* const hues[] = {"blue", "red", "green", "purple", "orange", "teal"};
    // A single picture's frame of -1 would index before the array, so it is raised to 0 and gets
    // blue. Frame numbers past the last colour wrap round: 7 gives red.
    const Rgba colour = named(hues[std::max(frame, 0) % 6]);
    const float radius = std::min(w, h) * 0.42f, cx = x + w / 2, cy = y + h / 2;
    paint.disc(cx, cy, radius, shade(colour, 0.55f));
    paint.disc(cx - radius * 0.05f, cy - radius * 0.05f, radius * 0.88f, colour);
    paint.disc(cx - radius * 0.35f, cy - radius * 0.35f, radius * 0.28f, withAlpha(kWhite, 170));
}

// A small jigsaw piece: a square with a tab on top and right and a hole on the left.
void RoleArt::piece(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba colour = named(r.detail(0, "orange"));
    // The square takes 0.6 of the frame and sits a little low to make room for the tabs. In a 100
    // x 100 frame it runs from x 20 to 80 with its top at 24.8; the upper tab reaches y 9.2 and
    // the right one x 95.6.
    const float side = std::min(w, h) * 0.6f, left = x + (w - side) / 2, top = y + (h - side) / 2 + side * 0.08f;
    const float tab = side * 0.2f;
    paint.roundedBox(left, top, side, side, side * 0.08f, shade(colour, 1.2f), colour);
    paint.disc(left + side / 2, top - tab * 0.3f, tab, colour);
    paint.disc(left + side + tab * 0.3f, top + side / 2, tab, shade(colour, 0.95f));
    // The hole is punched out: the picture is see-through there.
    for (int py = int(top + side / 2 - tab); py <= int(top + side / 2 + tab); ++py)
        for (int px = int(left - tab); px <= int(left + tab * 1.1f); ++px) {
            // Measured from the pixel's centre to a point slightly inside the left edge. With tab
            // 12 the hole's centre is 2.4 pixels in and its radius 10.8, so it ends 13.2 in,
            // exactly where the loop's 1.1 * tab bound lies.
            const float d = std::hypot(px + 0.5f - (left + tab * 0.2f), py + 0.5f - (top + side / 2));
            if (d < tab * 0.9f) b.setPixel(px, py, kClear);
        }
}

// Board cells are drawn for a 51-point cell.
void RoleArt::cell(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba colour = named(r.detail(0, "gray"));
    const std::string& mark = r.detail(1, "fill");
    // A tile has square corners and no margin, so neighbouring tiles meet without a gap; the other
    // marks stay 1 pixel inside the cell.
    if (mark == "tile") {
        paint.roundedBox(x, y, w, h, 0, shade(colour, 1.05f), colour);
        paint.roundedBorder(x, y, w, h, 0, 1, shade(colour, 0.8f));
        return;
    }
    if (mark == "fill") {
        paint.roundedBox(x + 1, y + 1, w - 2, h - 2, w * 0.12f, shade(colour, 1.2f), shade(colour, 0.9f));
        paint.roundedBorder(x + 1, y + 1, w - 2, h - 2, w * 0.12f, 2, shade(colour, 0.6f));
        return;
    }
    if (mark == "light") {
        // The light square is partly transparent, so what lies under the cell shows through.
        paint.roundedBox(x + 1, y + 1, w - 2, h - 2, w * 0.12f, withAlpha(shade(colour, 1.6f), 200),
                         withAlpha(shade(colour, 1.5f), 200));
        return;
    }
    // A marked blank or a wrong cell: a cross over a light square.
    const bool wrong = mark == "wrong";
    paint.roundedBox(x + 1, y + 1, w - 2, h - 2, w * 0.12f, withAlpha(shade(colour, 1.7f), 220),
                     withAlpha(shade(colour, 1.6f), 220));
    // Any mark not handled above ends here as a cross; only "wrong" makes it red and thicker. In a
    // 51-pixel cell the strokes start 14.3 pixels in and are 6.1 wide for a wrong cell, 4.1
    // otherwise.
    const float inset = w * 0.28f;
    const Rgba ink = wrong ? named("red") : shade(colour, 0.8f);
    paint.line(x + inset, y + inset, x + w - inset, y + h - inset, w * (wrong ? 0.12f : 0.08f), ink);
    paint.line(x + w - inset, y + inset, x + inset, y + h - inset, w * (wrong ? 0.12f : 0.08f), ink);
}

// A round character, its face telling its mood.
void RoleArt::avatar(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const std::string& mood = r.detail(0, "happy");
    const Rgba body = named(r.detail(1, "orange"));
    const Rgba skin = {250, 222, 190, 255};
    // Face and shoulders are measured from the head, which is limited by both width and height.
    // For 100 x 200 it is min(42, 50) = 42, with its centre 48.3 below the top.
    const float head = std::min(w * 0.42f, h * 0.25f), cx = x + w / 2, cy = y + head * 1.15f;
    // The body goes first so the head overlaps its upper edge. Its height is what remains below
    // that edge, less 2 pixels: at 100 x 200 it starts at 81.9, is 116.1 high and ends at 198.
    paint.roundedBox(cx - w * 0.4f, cy + head * 0.8f, w * 0.8f, h - (cy - y) - head * 0.8f - 2, w * 0.3f,
                     shade(body, 1.2f), shade(body, 0.85f));
    paint.disc(cx, cy, head, shade(skin, 0.7f));
    paint.disc(cx, cy, head * 0.93f, skin);
    const float eyeY = cy - head * 0.15f, eyeX = head * 0.38f, eye = head * 0.11f;
    if (mood == "sleep") {
        paint.line(cx - eyeX - eye, eyeY, cx - eyeX + eye, eyeY, eye * 0.6f, kInk);
        paint.line(cx + eyeX - eye, eyeY, cx + eyeX + eye, eyeY, eye * 0.6f, kInk);
        paint.glyph(words_, 'z', cx + head * 0.9f, cy - head * 0.9f, head * 0.5f, named("navy"));
    } else {
        paint.disc(cx - eyeX, eyeY, eye, kInk);
        paint.disc(cx + eyeX, eyeY, eye, kInk);
    }
    const float mouthY = cy + head * 0.4f;
    // The mouth is chosen apart from the eyes, so "sleep" falls through to the smile, as does a
    // mood that is not known.
    if (mood == "surprise") {
        paint.ring(cx, mouthY, head * 0.16f, head * 0.07f, kInk);
    } else if (mood == "sad" || mood == "cry") {
        paint.line(cx - head * 0.3f, mouthY + head * 0.1f, cx, mouthY - head * 0.05f, head * 0.07f, kInk);
        paint.line(cx, mouthY - head * 0.05f, cx + head * 0.3f, mouthY + head * 0.1f, head * 0.07f, kInk);
        if (mood == "cry") paint.disc(cx - eyeX, eyeY + head * 0.3f, eye * 0.9f, named("sky"));
    } else {
        // Two strokes meet in the middle. As y grows downwards, a middle point lower than the ends
        // makes a smile; the sad mouth above has it higher.
        paint.line(cx - head * 0.3f, mouthY - head * 0.05f, cx, mouthY + head * 0.12f, head * 0.07f, kInk);
        paint.line(cx, mouthY + head * 0.12f, cx + head * 0.3f, mouthY - head * 0.05f, head * 0.07f, kInk);
    }
}

// A sheet of a word grows from frame to frame.
void RoleArt::word(Bitmap& b, const PictureRole& r, int x, int y, int w, int h, int frame) const {
    Painter paint(b);
    const Rgba colour = named(r.detail(1, "orange"));
    const std::string& text = r.detail(0, "!");
    // Frames 0 to 3 use about 0.7, 0.8, 0.9 and 1.0 of the frame, and later ones stay at the last
    // size.
    const float grow = frame == kSinglePicture ? 0.95f : 0.7f + 0.1f * float(std::min(frame, 3));
    // A dark copy a few pixels around stands for the outline: as thick as the lettering allows
    // (a tall frame holds no taller letters than its width lets in), and inside the frame.
    const int band = std::max(2, std::min(w, h) / 30);
    // Leaves room for the band plus one pixel on every side. For a 300 x 90 frame 3 the band is 3,
    // so the text box is 292 x 82, starts 4 pixels in, and the shifted copies still end 1 pixel
    // inside.
    const int tw = std::min(int(w * grow), w - 2 * band - 2), th = std::min(int(h * grow), h - 2 * band - 2);
    const int tx = x + (w - tw) / 2, ty = y + (h - th) / 2;
    for (int dy = -band; dy <= band; dy += band)
        for (int dx = -band; dx <= band; dx += band)
            if (dx || dy) paint.text(words_, text, tx + dx, ty + dy, tw, th, shade(colour, 0.4f), th);
    // Must come after the eight dark copies, which would otherwise cover the lettering.
    paint.text(words_, text, tx, ty, tw, th, colour, th);
}

void RoleArt::flag(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named("blue");
    paint.roundedBox(x + 1, y + 1, w - 2, h - 2, h * 0.3f, shade(base, 1.3f), base);
    paint.roundedBorder(x + 1, y + 1, w - 2, h - 2, h * 0.3f, 2, shade(base, 0.55f));
    // The only detail used is the text; the flag's blue is fixed.
    paint.text(words_, r.detail(0, "??"), int(x + 6), int(y + 4), int(w - 12), int(h - 8), kWhite, int(h * 0.7f));
}

// A round flower pot seen from above, its rim and soil.
void RoleArt::pot(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named(r.detail(0, "orange"));
    const float radius = std::min(w, h) * 0.45f, cx = x + w / 2, cy = y + h / 2;
    // Discs of shrinking radius, so their order matters: each one leaves a ring of the one before,
    // first the dark edge, then the rim, with the soil in the middle.
    paint.disc(cx, cy, radius, shade(base, 0.55f));
    paint.disc(cx, cy, radius * 0.9f, base);
    paint.disc(cx, cy, radius * 0.62f, shade(named("brown"), 1.1f));
    paint.disc(cx - radius * 0.35f, cy - radius * 0.45f, radius * 0.15f, withAlpha(kWhite, 140));
}

void RoleArt::portal(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba base = named(r.detail(0, "purple"));
    // The radius is half the box's width, which turns the ends of a tall box into half circles.
    // The inner box keeps that relation, 0.3 to 0.6 of the width.
    paint.roundedBox(x + w * 0.1f, y + h * 0.05f, w * 0.8f, h * 0.9f, w * 0.4f, shade(base, 0.6f), shade(base, 0.5f));
    paint.roundedBox(x + w * 0.2f, y + h * 0.15f, w * 0.6f, h * 0.75f, w * 0.3f, shade(base, 1.5f), base);
    paint.glyph(symbols_, 0x2605, x + w / 2, y + h / 2, w * 0.35f, withAlpha(kWhite, 220));
}

// The jigsaw book's grid over a card picture: lines only.
void RoleArt::grid(Bitmap& b, float x, float y, float w, float h) const {
    Painter paint(b);
    const Rgba ink = withAlpha(named("brown"), 200);
    // Five lines each way bound four columns and four rows: at width 200 they stand at 0, 50, 100,
    // 150 and 200. The outermost are centred on the frame's edge, so half their thickness falls
    // outside it.
    for (int i = 0; i <= 4; ++i) {
        paint.line(x + w * i / 4, y, x + w * i / 4, y + h, 2, ink);
        paint.line(x, y + h * i / 4, x + w, y + h * i / 4, 2, ink);
    }
}

// The sign-in scene's picture: a small logic board with its clues and a few painted cells.
void RoleArt::nonogram(Bitmap& b, float x, float y, float w, float h) const {
    Painter paint(b);
    static const char* const rows[] = {"01110", "11011", "11111", "10101", "01110"};
    const float cell = std::min(w, h) / 7, left = x + (w - cell * 5) / 2 + cell, top = y + (h - cell * 5) / 2 + cell * 0.5f;
    paint.roundedBox(left - 6, top - 6, cell * 5 + 12, cell * 5 + 12, 8, named("cream"), named("cream"));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const float cx = left + c * cell, cy = top + r * cell;
            paint.roundedBorder(cx, cy, cell, cell, 0, 1, named("wood"));
            // The fill keeps 2 pixels from the cell's edges so that the 1-pixel grid line around
            // it stays visible.
            if (rows[r][c] == '1') paint.roundedBox(cx + 2, cy + 2, cell - 4, cell - 4, cell * 0.15f, named("blue"), shade(named("blue"), 0.85f));
        }
    // The border is 4 wide on a plate reaching 6 beyond the cells, which leaves 2 pixels of cream
    // between them.
    paint.roundedBorder(left - 6, top - 6, cell * 5 + 12, cell * 5 + 12, 8, 4, named("brown"));
}

void RoleArt::loading(Bitmap& b, float x, float y, float w, float h, int frame) const {
    Painter paint(b);
    const float radius = std::min(w, h) * 0.38f, cx = x + w / 2, cy = y + h / 2;
    for (int i = 0; i < 8; ++i) {
        // Eighths of a full turn, 0.785398 being a quarter of pi. With y growing downwards the
        // dots run clockwise from the right, so frame 2 lights the bottom one and frame 9 the same
        // as frame 1. A single picture lights dot 0.
        const float angle = float(i) * 0.785398f;
        const bool lit = i == std::max(frame, 0) % 8;
        paint.disc(cx + std::cos(angle) * radius * 0.75f, cy + std::sin(angle) * radius * 0.75f, radius * 0.2f,
                   lit ? named("orange") : withAlpha(kWhite, 160));
    }
}

void RoleArt::line(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const {
    Painter paint(b);
    // A radius of half the shorter side rounds the ends fully, and the same colour at top and
    // bottom gives a flat fill.
    paint.roundedBox(x, y, w, h, std::min(w, h) / 2, named(r.detail(0, "brown")), named(r.detail(0, "brown")));
}

// An episode's thumbnail: a little landscape with the episode's number.
void RoleArt::thumb(Bitmap& b, const PictureEntry& e, float x, float y, float w, float h) const {
    Painter paint(b);
    static const char* const hills[] = {"green", "orange", "pink", "purple", "teal"};
    // The number is read from the file name's leading digits, and a name without any gives 0.
    // "12.png" is episode 12, and 12 % 5 = 2 picks pink hills.
    const int episode = std::atoi(shortName(e.path).c_str());
    const Rgba hill = named(hills[episode % 5]);
    paint.roundedBox(x, y, w, h, 10, named("sky"), shade(named("sky"), 1.3f));
    // Both hill centres lie below the bottom edge, so only their tops rise into the picture. The
    // border and number come later and stay on top of them.
    paint.disc(x + w * 0.3f, y + h * 1.1f, w * 0.5f, shade(hill, 0.85f));
    paint.disc(x + w * 0.8f, y + h * 1.2f, w * 0.55f, hill);
    paint.roundedBorder(x, y, w, h, 10, 3, named("wood"));
    paint.text(words_, std::to_string(episode), int(x + w * 0.3f), int(y + h * 0.1f), int(w * 0.4f), int(h * 0.45f),
               kWhite, int(h * 0.45f));
}

}  // namespace gkt
