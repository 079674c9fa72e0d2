// Draws every picture of the picture list except the jigsaw pictures: placeholders drawn by their
// role on screen (picture_roles.tsv: buttons, panels, frames, icons, cells, ...), the jigsaw side
// masks and outlines the pieces are cut with, and the particle textures. Usage:
//   gk_placeholders --list pictures.tsv --roles picture_roles.tsv --font LABEL_FONT
//                   --symbols SYMBOL_FONT --out PACK_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/Bitmap.h"
#include "lib/CommandLine.h"
#include "lib/FontRenderer.h"
#include "lib/PictureList.h"
#include "lib/PictureRoles.h"
#include "lib/RoleArt.h"

using namespace gkt;

namespace {

// Jigsaw side art: four of these, one per side, make a piece around a square cell. A tab is a
// disc pushed out of the side's middle, a hole the same disc pressed in, so neighbours fit.
struct PieceShape {
    float size, cell, margin, centre, radius;
    std::string side, shape;

    bool inCone(float x, float y) const {
        const float dx = x - centre, dy = y - centre;
        if (side == "top") return dy <= 0 && std::fabs(dx) <= -dy;
        if (side == "bottom") return dy >= 0 && std::fabs(dx) <= dy;
        if (side == "left") return dx <= 0 && std::fabs(dy) <= -dx;
        return dx >= 0 && std::fabs(dy) <= dx;
    }
    // Centre of the disc for a tab (outward) or a hole (inward).
    void disc(bool outward, float* cx, float* cy) const {
        const float shift = (outward ? -0.6f : 0.6f) * radius;
        *cx = centre;
        *cy = centre;
        if (side == "top") *cy = margin + shift;
        if (side == "bottom") *cy = margin + cell - shift;
        if (side == "left") *cx = margin + shift;
        if (side == "right") *cx = margin + cell - shift;
    }
    bool inDisc(float x, float y, bool outward) const {
        float cx, cy;
        disc(outward, &cx, &cy);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    }
    bool inside(float x, float y) const {
        const bool inCell = x >= margin && x < margin + cell && y >= margin && y < margin + cell;
        if (shape == "out") return inCell || inDisc(x, y, true);
        if (shape == "in") return inCell && !inDisc(x, y, false);
        return inCell;
    }
};

Bitmap drawPiece(const PictureEntry& entry) {
    const std::string name = shortName(entry.path);  // piece_out_left, line_in_top, ...
    const bool outline = name.rfind("line_", 0) == 0;
    const size_t first = name.find('_'), second = name.find('_', first + 1);
    PieceShape shape;
    shape.size = entry.width;
    shape.cell = entry.pieceCell;
    shape.margin = (entry.width - entry.pieceCell) / 2.0f;
    shape.centre = entry.width / 2.0f;
    shape.radius = entry.pieceCell * 0.18f;
    shape.shape = name.substr(first + 1, second - first - 1);
    shape.side = name.substr(second + 1);
    Bitmap picture(entry.width, entry.height);
    const float lineWidth = std::max(1.5f, entry.pieceCell / 40.0f);
    const int samples = 4;
    for (int y = 0; y < entry.height; ++y)
        for (int x = 0; x < entry.width; ++x) {
            // Each pixel belongs to the cone of its centre, so the four sides meet without a seam.
            if (!shape.inCone(x + 0.5f, y + 0.5f)) continue;
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float px = x + (sx + 0.5f) / samples, py = y + (sy + 0.5f) / samples;
                    if (!outline) {
                        hits += shape.inside(px, py);
                        continue;
                    }
                    // On the border when the shape changes within half a line width.
                    const bool here = shape.inside(px, py);
                    bool edge = false;
                    for (int k = 0; k < 8 && !edge; ++k) {
                        const float angle = k * 0.785398f;
                        edge = shape.inside(px + std::cos(angle) * lineWidth / 2, py + std::sin(angle) * lineWidth / 2) != here;
                    }
                    hits += edge;
                }
            if (hits == 0) continue;
            const float cover = static_cast<float>(hits) / (samples * samples);
            // Masks only count by their alpha when pieces are cut; the board shows them as they
            // are, so they are the board's cream.
            const Rgba colour = outline ? Rgba{92, 62, 32, 255} : Rgba{250, 240, 214, 255};
            picture.setPixel(x, y, {colour.r, colour.g, colour.b, static_cast<uint8_t>(255 * cover + 0.5f)});
        }
    return picture;
}

// White particle textures; the particle files tint them.
Bitmap drawParticle(const PictureEntry& entry) {
    Bitmap picture(entry.width, entry.height);
    const float cx = entry.width / 2.0f, cy = entry.height / 2.0f;
    const bool square = shortName(entry.path) == "confetti";
    for (int y = 0; y < entry.height; ++y)
        for (int x = 0; x < entry.width; ++x) {
            const float dx = std::fabs(x + 0.5f - cx) / cx, dy = std::fabs(y + 0.5f - cy) / cy;
            float alpha;
            if (square) {
                alpha = std::clamp((1.0f - std::max(dx, dy)) * 6.0f, 0.0f, 1.0f);
            } else {
                // A four-pointed sparkle with a soft core.
                const float ray = std::max(0.0f, 1.0f - dx) * std::max(0.0f, 1.0f - dy * 6) +
                                  std::max(0.0f, 1.0f - dy) * std::max(0.0f, 1.0f - dx * 6);
                const float core = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2.2f);
                alpha = std::clamp(ray + core, 0.0f, 1.0f);
            }
            picture.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(alpha * 255 + 0.5f)});
        }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const char* list = gkt::argument(argc, argv, "--list");
    const char* rolesFile = gkt::argument(argc, argv, "--roles");
    const char* font = gkt::argument(argc, argv, "--font");
    const char* symbolFont = gkt::argument(argc, argv, "--symbols");
    const char* out = gkt::argument(argc, argv, "--out");
    if (!list || !rolesFile || !font || !symbolFont || !out) {
        std::fprintf(stderr, "usage: %s --list pictures.tsv --roles picture_roles.tsv --font FONT --symbols FONT --out DIR\n",
                     argv[0]);
        return 2;
    }
    std::vector<PictureEntry> entries;
    std::vector<PictureRole> roles;
    std::string error;
    if (!loadPictureList(list, &entries, &error) || !loadPictureRoles(rolesFile, &roles, &error)) {
        std::fprintf(stderr, "gk_placeholders: %s\n", error.c_str());
        return 1;
    }
    const FontRenderer words(font), symbols(symbolFont);
    if (!words.ok() || !symbols.ok()) {
        std::fprintf(stderr, "gk_placeholders: cannot open font %s or %s\n", font, symbolFont);
        return 1;
    }
    const RoleArt art(symbols, words);
    for (const auto& entry : entries) {
        if (entry.kind == "jigsaw") continue;
        const PictureRole* role = roleFor(roles, entry.path);
        const Bitmap picture = entry.kind == "piece"      ? drawPiece(entry)
                               : entry.kind == "particle" ? drawParticle(entry)
                               : role                     ? art.draw(entry, *role)
                                                          : art.drawLabel(entry);
        const std::string path = std::string(out) + "/" + entry.path;
        const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
        if (!(jpeg ? picture.saveJpeg(path) : picture.savePng(path))) {
            std::fprintf(stderr, "gk_placeholders: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
