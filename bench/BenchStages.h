#pragma once

#include <cstddef>
#include <string>

// A stage definition whose picture is 2 x `stepSide` cells a side in a fixed diagonal pattern
// (about three cells in five filled), with nothing random or opened: every step has work to do.
inline std::string patternedStageDefinition(int stepSide) {
    const int picture = 2 * stepSide;
    std::string cells(static_cast<std::size_t>(picture) * picture, '0');
    for (int r = 0; r < picture; ++r)
        for (int c = 0; c < picture; ++c)
            if ((r * 7 + c * 3) % 5 < 3) cells[r * picture + c] = '1';
    const std::string none(cells.size(), '0');
    const std::string side = std::to_string(picture);
    return "{\"baseinfo\":\"" + side + ";" + side + ";1\",\"colorinfo\":\"" + cells + "\",\"randominfo\":\"" +
           none + "\",\"openinfo\":\"" + none + "\"}";
}
