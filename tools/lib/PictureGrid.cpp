/*
 * Turns artwork into a square picture held as a string of '0' and '1', row after row, and cuts
 * that square into quarters or puts one back. Pixel-art rows become a coverage map first, so they
 * can go through the same sampling as other artwork. Cutting and pasting share one index mapping,
 * which keeps them exact inverses. Nothing is stored between calls.
 */
#include "PictureGrid.h"

#include <algorithm>
#include <cmath>

namespace gkt {

std::string PictureGrid::fromCoverage(const Coverage& art, int side, float threshold, float maxStretch) {
    std::string cells(static_cast<size_t>(side) * side, '0');
    if (art.empty() || side <= 0) return cells;
    // Target rectangle in cell units.
    float boxW = side, boxH = side;
    // Past the limit only the short side shrinks. With side 10, art 40 x 10 and maxStretch 2,
    // aspect is 4, so boxH = 10 * 2 / 4 = 5 and offY = 2.5.
    const float aspect = static_cast<float>(art.width) / art.height;
    if (aspect > maxStretch) boxH = side * maxStretch / aspect;
    if (1.0f / aspect > maxStretch) boxW = side * maxStretch * aspect;
    const float offX = (side - boxW) / 2.0f, offY = (side - boxH) / 2.0f;
    const int samples = 8;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            float sum = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float u = (c + (sx + 0.5f) / samples - offX) / boxW;
                    const float v = (r + (sy + 0.5f) / samples - offY) / boxH;
                    if (u < 0.0f || v < 0.0f || u >= 1.0f || v >= 1.0f) continue;
                    const int ax = std::min(art.width - 1, static_cast<int>(u * art.width));
                    const int ay = std::min(art.height - 1, static_cast<int>(v * art.height));
                    sum += art.at(ax, ay);
                }
            }
            // Samples outside the target rectangle add nothing but still count among the 64, so a
            // cell half outside it reaches at most 0.5.
            if (sum / (samples * samples) >= threshold) cells[r * side + c] = '1';
        }
    }
    return cells;
}

Coverage PictureGrid::fromArtRows(const std::vector<std::string>& rows) {
    Coverage art;
    art.height = static_cast<int>(rows.size());
    // Rows may differ in length: the longest sets the width and shorter ones stay empty at their
    // right end.
    for (const auto& row : rows) art.width = std::max(art.width, static_cast<int>(row.size()));
    art.values.assign(static_cast<size_t>(art.width) * art.height, 0.0f);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == '#') art.values[static_cast<size_t>(y) * art.width + x] = 1.0f;
    return art;
}

// Maps cell k of a quarter to its place in the whole picture. With side 10, step 4 and k 7, half
// is 5, r 1 and c 2, giving 10 * (5 + 1) + 5 + 2 = 67.
int PictureGrid::pictureIndex(int side, int step, int k) {
    const int half = side / 2;
    const int r = k / half, c = k % half;
    switch (step) {
        case 1: return side * r + c;
        case 2: return side * r + half + c;
        case 3: return side * (half + r) + c;
        case 4: return side * (half + r) + half + c;
        default: return k;
    }
}

std::string PictureGrid::quadrant(const std::string& picture, int side, int step) {
    const int half = side / 2;
    std::string cells(static_cast<size_t>(half) * half, '0');
    for (int k = 0; k < half * half; ++k) cells[k] = picture[pictureIndex(side, step, k)];
    return cells;
}

std::string PictureGrid::withQuadrant(const std::string& picture, int side, int step, const std::string& cells) {
    std::string out = picture;
    const int half = side / 2;
    for (int k = 0; k < half * half; ++k) out[pictureIndex(side, step, k)] = cells[k];
    return out;
}

}  // namespace gkt
