#pragma once

#include <array>
#include <string>
#include <vector>

#include "server/PuzzleRecord.h"
#include "server/StageRecord.h"

namespace gkserver {

// One item of the "itemuse" text: whether the game holds it unlocked, and the sum of its journal
// (items used; for item 10 the signed change of jigsaw pieces).
struct ItemUse {
    bool unlocked = false;
    int sum = 0;
};

// The three texts of "mobile/sync" as the game writes them from its local store: stage rows
// "stage|episode|play1..play4|star|playtime" and jigsaw rows
// "stage|episode|unlock1..3|play1..3|time1..3", rows joined with "&&"; and ten "unlocked|sum" parts
// for items 1 to 10. A row that does not read whole, or whose values cannot be the game's, is
// left out; the rest still count.
class SyncText {
public:
    static std::vector<StageRecord> stages(const std::string& text);
    static std::vector<PuzzleRecord> puzzles(const std::string& text);
    // False when the text is not ten parts.
    static bool itemUse(const std::string& text, std::array<ItemUse, 11>& uses);
};

}  // namespace gkserver
