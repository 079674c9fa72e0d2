/*
 * Maps language codes to list rows, flags and name keys through one table, and works out where the
 * rows go. Lookups by code pass through rowOf, which counts from 0, while the public tags count
 * from 1.
 */
#include "shop/LanguageChoice.h"

#include <algorithm>

#include "foundation/LanguageManager.h"

namespace {

struct LanguageRow {
    const char* code;
    const char* flag;
    const char* nameKey;
};

// In row order; the row tag is the position plus one.
const LanguageRow kRows[LanguageChoice::kCount] = {
    {"en", "images/popup/setting/en.png", "common_txt_en"},
    {"de", "images/popup/setting/de.png", "common_txt_de"},
    {"fr", "images/popup/setting/fr.png", "common_txt_fr"},
    {"es", "images/popup/setting/es.png", "common_txt_es"},
    {"pt", "images/popup/setting/pt.png", "common_txt_pt"},
    {"ko", "images/popup/setting/kr.png", "common_txt_kr"},
    {"ja", "images/popup/setting/ja.png", "common_txt_ja"},
    {"zh", "images/popup/setting/zh.png", "common_txt_zh"},
};

// Position in kRows, or -1; Korean's other code finds Korean's row.
int rowOf(const std::string& code) {
    // Only the argument is made canonical, so a code in kRows must already be in canonical form or
    // it would not be found.
    const std::string canonical = LanguageManager::canonicalCode(code);
    for (int i = 0; i < LanguageChoice::kCount; ++i)
        if (canonical == kRows[i].code) return i;
    return -1;
}

}  // namespace

int LanguageChoice::indexForCode(const std::string& code) {
    const int row = rowOf(code);
    return row < 0 ? 1 : row + 1;
}

std::string LanguageChoice::codeForIndex(int tag) {
    if (tag < 1 || tag > kCount) return {};
    return kRows[tag - 1].code;
}

std::string LanguageChoice::flagForCode(const std::string& code) {
    const int row = rowOf(code);
    return kRows[row < 0 ? 0 : row].flag;
}

std::string LanguageChoice::nameKeyForCode(const std::string& code) {
    const int row = rowOf(code);
    return kRows[row < 0 ? 0 : row].nameKey;
}

int LanguageChoice::contentHeight(int rowCount) {
    // Expects an even rowCount, since the halving drops a remainder. Eight rows give 4 * 49 = 196;
    // four give 98, raised to 148.
    return std::max((rowCount / 2) * kRowHeight, kWindowHeight);
}

loom::Vec2 LanguageChoice::rowCorner(int i, int rowCount) {
    const int top = contentHeight(rowCount);
    const int x = i % 2 == 0 ? 0 : kRowWidth;
    // y counts up from the content's bottom. Row 5 of 8 is on the right of the third line: x =
    // 181, y = 196 - 98 = 98.
    const int y = top - (i / 2) * kRowHeight;
    return loom::Vec2(static_cast<float>(x), static_cast<float>(y));
}
