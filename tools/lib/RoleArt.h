#pragma once

#include <string>

#include "Bitmap.h"
#include "FontRenderer.h"
#include "PictureList.h"
#include "PictureRoles.h"

namespace gkt {

// Draws a placeholder picture by its role, so a screenshot reads like a game: buttons are
// rounded in their colour, panels bordered, frames see-through inside, icons simple symbols of
// the pack's own font, cells look like board cells. Sizes are the picture list's. A frame sheet
// draws every frame by the same role, each a little different so a running animation shows.
class RoleArt {
public:
    // `symbols` draws symbols (DejaVu Sans), `words` draws names and words (DejaVu Sans Bold).
    RoleArt(const FontRenderer& symbols, const FontRenderer& words) : symbols_(symbols), words_(words) {}

    Bitmap draw(const PictureEntry& entry, const PictureRole& role) const;
    // The old look, for pictures without a role: the folder's colour with the file's name.
    Bitmap drawLabel(const PictureEntry& entry) const;

private:
    // One picture (or one frame of a sheet) of w x h; `frame` counts the frames of a sheet and is
    // -1 for a picture that is none.
    void drawFrame(Bitmap& target, const PictureEntry& entry, const PictureRole& role, int x, int y, int w, int h,
                   int frame) const;
    void button(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w, float h,
                int frame) const;
    void tab(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void panel(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w, float h) const;
    void frameBorder(Bitmap& b, const PictureEntry& e, const PictureRole& r, float x, float y, float w, float h) const;
    void banner(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void backdrop(Bitmap& b, const PictureRole& r) const;
    void icon(Bitmap& b, const PictureRole& r, float x, float y, float w, float h, int frame) const;
    void badge(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void coin(Bitmap& b, float x, float y, float w, float h) const;
    void wand(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void lock(Bitmap& b, float x, float y, float w, float h) const;
    void stamp(Bitmap& b, float x, float y, float w, float h) const;
    void marble(Bitmap& b, float x, float y, float w, float h, int frame) const;
    void piece(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void cell(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void avatar(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void word(Bitmap& b, const PictureRole& r, int x, int y, int w, int h, int frame) const;
    void flag(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void pot(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void portal(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void grid(Bitmap& b, float x, float y, float w, float h) const;
    void nonogram(Bitmap& b, float x, float y, float w, float h) const;
    void loading(Bitmap& b, float x, float y, float w, float h, int frame) const;
    void line(Bitmap& b, const PictureRole& r, float x, float y, float w, float h) const;
    void thumb(Bitmap& b, const PictureEntry& e, float x, float y, float w, float h) const;

    const FontRenderer& symbols_;
    const FontRenderer& words_;
};

}  // namespace gkt
