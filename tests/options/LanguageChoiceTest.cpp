/*
 * Checks the fixed table behind the language list: which row, flag and name key belong to a
 * language code, which code belongs to a row tag, and where a row stands in the scrolling list.
 * The calls are static and need no scene or popup. Rows are tagged from 1, while the layout counts
 * its indices from 0.
 */
#include <gtest/gtest.h>

#include "shop/LanguageChoice.h"

namespace {

TEST(LanguageChoiceTest, EachCodeFindsItsRowFlagAndName) {
    struct CodeCase {
        const char* code;
        int row;
        const char* flag;
        const char* nameKey;
    };
    // Three inputs have no row of their own and fall back to English in row 1: a language the list
    // lacks, an empty code, and "DE", because the match is case-sensitive.
    const CodeCase cases[] = {
        {"en", 1, "images/popup/setting/en.png", "common_txt_en"},
        {"de", 2, "images/popup/setting/de.png", "common_txt_de"},
        {"fr", 3, "images/popup/setting/fr.png", "common_txt_fr"},
        {"es", 4, "images/popup/setting/es.png", "common_txt_es"},
        {"pt", 5, "images/popup/setting/pt.png", "common_txt_pt"},
        {"ko", 6, "images/popup/setting/kr.png", "common_txt_kr"},
        {"ja", 7, "images/popup/setting/ja.png", "common_txt_ja"},
        {"zh", 8, "images/popup/setting/zh.png", "common_txt_zh"},
        // Korean's other code is Korean throughout.
        {"kr", 6, "images/popup/setting/kr.png", "common_txt_kr"},
        {"it", 1, "images/popup/setting/en.png", "common_txt_en"},
        {"", 1, "images/popup/setting/en.png", "common_txt_en"},
        {"DE", 1, "images/popup/setting/en.png", "common_txt_en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LanguageChoice::indexForCode(c.code), c.row);
        EXPECT_EQ(LanguageChoice::flagForCode(c.code), c.flag);
        EXPECT_EQ(LanguageChoice::nameKeyForCode(c.code), c.nameKey);
    }
}

TEST(LanguageChoiceTest, RowTagsGiveTheirCodesAndNothingOutside) {
    // Tags 0 and 9 lie just outside the eight rows and give an empty code.
    const char* const codes[] = {"", "en", "de", "fr", "es", "pt", "ko", "ja", "zh", ""};
    for (int tag = 0; tag <= 9; ++tag) EXPECT_EQ(LanguageChoice::codeForIndex(tag), codes[tag]) << tag;
    EXPECT_EQ(LanguageChoice::codeForIndex(-1), "");
    // Codes and rows must agree in both directions. Row 6 gives back "ko", although "kr" leads to
    // that row too.
    for (int tag = 1; tag <= LanguageChoice::kCount; ++tag)
        EXPECT_EQ(LanguageChoice::indexForCode(LanguageChoice::codeForIndex(tag)), tag);
}

TEST(LanguageChoiceTest, RowsSitTwoToALineFromTheTop) {
    EXPECT_EQ(LanguageChoice::contentHeight(8), 196);
    // Fewer rows than fill the window still start at the window's top.
    EXPECT_EQ(LanguageChoice::contentHeight(2), 148);
    EXPECT_EQ(LanguageChoice::contentHeight(0), 148);
    struct RowCase {
        int index;
        float x;
        float y;
    };
    // The corner is a row's top left, with y counted up from the bottom. Index 5 is in the third
    // line, right column: x is 181 and y is 196 - 2 * 49 = 98.
    const RowCase cases[] = {{0, 0, 196}, {1, 181, 196}, {2, 0, 147}, {3, 181, 147},
                             {4, 0, 98},  {5, 181, 98},  {6, 0, 49},  {7, 181, 49}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageChoice::rowCorner(c.index, 8), loom::Vec2(c.x, c.y)) << c.index;
    EXPECT_EQ(LanguageChoice::rowCorner(1, 2), loom::Vec2(181, 148));
}

}  // namespace
