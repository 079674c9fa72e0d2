/*
 * Turns a stage definition into squares ready to draw: the cell text is read out of the JSON, its
 * "1" cells are laid on a grid, and a scale and position fit that grid to the pot. Everything
 * after the text depends on the side, so all of it must use the side of the same text.
 */
#include "map/StagePicture.h"

#include <rapidjson/document.h>

#include "foundation/JsonUtil.h"

std::string StagePicture::colorInfo(const std::string& definition) {
    if (definition.empty()) return "";
    rapidjson::Document document;
    document.Parse(definition.c_str(), definition.size());
    if (document.HasParseError() || !document.IsObject()) return "";
    return JsonUtil::getStr(document, "colorinfo", "");
}

int StagePicture::side(const std::string& colorInfo) {
    const std::size_t length = colorInfo.size();
    std::size_t root = 0;
    while ((root + 1) * (root + 1) <= length) ++root;
    return static_cast<int>(root);
}

std::vector<loom::Rect> StagePicture::squares(const std::string& colorInfo) {
    std::vector<loom::Rect> filled;
    const int n = side(colorInfo);
    if (n == 0) return filled;
    // Only the full rows of the square are the picture; a longer text's rest would fall outside it.
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < cells; ++i) {
        if (colorInfo[i] != '1') continue;
        const int row = static_cast<int>(i) / n;
        const int column = static_cast<int>(i) % n;
        // With side 3, cell 0 lands at (5, 25) and cell 8 at (25, 5).
        filled.emplace_back(5 + kCellPoints * column, kCellPoints * n - kCellPoints * row - 5, kCellPoints,
                            kCellPoints);
    }
    return filled;
}

float StagePicture::scaleFor(int side) {
    return side > 0 ? kShownWidth / (kCellPoints * side) : 1.0f;
}

loom::Vec2 StagePicture::positionFor(int side) {
    const float scale = scaleFor(side);
    // Takes back the scaled 5-point margin that squares adds, so pictures of different sides share
    // one corner.
    return loom::Vec2(-30 - 5 * scale, 65 - 5 * scale);
}
