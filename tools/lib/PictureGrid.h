#pragma once

#include <string>
#include <vector>

#include "FontRenderer.h"

namespace gkt {

// Turning artwork into a stage picture and cutting it into its four steps. The cutting mirrors
// the game: step 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right, each side / 2 wide.
class PictureGrid {
public:
    // Samples the coverage onto side x side cells ('1' where at least `threshold` is covered).
    // Artwork up to `maxStretch` times wider than high (or the reverse) is stretched to fill
    // the square; anything narrower is centred.
    static std::string fromCoverage(const Coverage& art, int side, float threshold, float maxStretch);

    // Pixel art rows: '#' filled, anything else empty.
    static Coverage fromArtRows(const std::vector<std::string>& rows);

    static int pictureIndex(int side, int step, int localIndex);
    static std::string quadrant(const std::string& picture, int side, int step);
    static std::string withQuadrant(const std::string& picture, int side, int step, const std::string& cells);
};

}  // namespace gkt
