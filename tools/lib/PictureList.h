#pragma once

#include <array>
#include <string>
#include <vector>

namespace gkt {

// One picture of the pack as the picture list describes it.
struct PictureEntry {
    std::string path;
    int width = 0;
    int height = 0;
    std::string kind;  // label, sheet, nine, piece, jigsaw, particle
    int frameWidth = 0, frameHeight = 0;             // sheet
    std::vector<std::array<int, 4>> centreRects;     // nine: x, y, w, h
    int pieceCell = 0;                               // piece
};

// The file name without its folder and extension: "piece_out_left".
std::string shortName(const std::string& path);

// Reads tools/data/pictures.tsv; shared by the placeholder generator and the pack tests.
bool loadPictureList(const std::string& file, std::vector<PictureEntry>* out, std::string* error);

}  // namespace gkt
