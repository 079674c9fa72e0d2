/*
 * Runs LanguageManager against a test environment's settings and files to check which language it
 * picks, where texts and fonts come from and how styles are filled in. A test starts the one
 * shared manager through init, sometimes after putting a code into the settings, and then reads
 * languageCode, getText or getFontStyle. Since init runs again on the same object, a second start
 * can show what survives from the first. The last test stands apart and checks the numbering of
 * the TextAlign values.
 */
#include <gtest/gtest.h>

#include "foundation/LanguageManager.h"
#include "foundation/TextAlign.h"
#include "support/TestEnvironment.h"

namespace {

class LanguageManagerTest : public ::testing::Test {
protected:
    // Calls init on the shared instance instead of a fresh one, so what the manager loaded earlier
    // is still there when init begins. A code stored in the settings beats deviceCode.
    LanguageManager* startWith(const std::string& deviceCode) {
        LanguageManager* manager = LanguageManager::getInstace();
        manager->init(deviceCode);
        return manager;
    }

    // GoogleTest builds a new fixture object for each test, so the environment is set up and torn
    // down around each one.
    TestEnvironment env;
};

TEST_F(LanguageManagerTest, OneManagerUnderBothNames) {
    EXPECT_EQ(LanguageManager::getInstace(), LanguageManager::getInstance());
    EXPECT_EQ(LanguageManager::getInstace(), LanguageManager::m_Instance);
}

TEST_F(LanguageManagerTest, TheStoredChoiceWinsOverTheDeviceLanguage) {
    struct Case {
        const char* stored;  // nullptr: never chosen
        const char* device;
        const char* expectedCode;
    } cases[] = {{nullptr, "ko", "ko"},
                 {nullptr, "en", "en"},
                 {"ko", "en", "ko"},
                 {"en", "ko", "en"},
                 {"", "ko", ""},
                 // Korean's other code, stored or from the device, is Korean.
                 {"kr", "en", "ko"},
                 {nullptr, "kr", "ko"}};
    for (const Case& c : cases) {
        // Clears what the previous row stored. Without this the last row would read the "kr" of
        // the row before it and still get "ko", without the device code ever being tried.
        loom::Settings::getInstance()->deleteKey("language_code");
        if (c.stored) loom::Settings::getInstance()->setString("language_code", c.stored);
        EXPECT_EQ(startWith(c.device)->languageCode, c.expectedCode) << c.device;
    }
}

TEST_F(LanguageManagerTest, LooksUpTheLanguageThenEnglishThenTheKey) {
    struct Case {
        const char* code;
        const char* key;
        const char* expected;
    } cases[] = {
        {"ko", "item_txt_potion", "\xeb\xac\xbc\xec\x95\xbd"},      // from kr.json
        {"ko", "only_in_english", "Only in English"},               // missing locally
        {"ko", "number_in_korean", "Number in Korean falls back"},  // a number locally
        {"ko", "number_in_english", "number_in_english"},           // a number in English
        {"ko", "nowhere_at_all", "nowhere_at_all"},
        {"en", "item_txt_potion", "Potion"},
        {"en", "only_in_korean", "only_in_korean"},  // no own file for English
        {"eng", "item_txt_potion", "Potion"},        // unknown codes read English
        {"de", "item_txt_potion", "Potion"},         // known code, file missing
    };
    for (const Case& c : cases) {
        // The device language below is fixed at "en", so it is the stored code that selects the
        // row's language.
        loom::Settings::getInstance()->setString("language_code", c.code);
        LanguageManager* manager = startWith("en");
        // A code without texts of its own is kept as it is: "de" stays "de" although its texts
        // come from English.
        EXPECT_EQ(manager->languageCode, c.code);
        EXPECT_EQ(manager->getText(c.key), c.expected) << c.code << " " << c.key;
    }
}

TEST_F(LanguageManagerTest, ChangingToEnglishForgetsTheFormerLanguage) {
    LanguageManager* manager = startWith("ko");
    EXPECT_EQ(manager->getText("only_in_korean"), "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4\xeb\xa7\x8c");
    // English has no file of its own to replace the Korean texts, so the change has to drop them.
    // If they stayed, only_in_korean would still be found.
    manager->changeLanguage("en");
    EXPECT_EQ(manager->languageCode, "en");
    EXPECT_EQ(manager->getText("only_in_korean"), "only_in_korean");
    EXPECT_EQ(manager->getText("item_txt_potion"), "Potion");

    manager->changeLanguage("ko");
    EXPECT_EQ(manager->getText("item_txt_potion"), "\xeb\xac\xbc\xec\x95\xbd");
}

TEST_F(LanguageManagerTest, TheChosenLanguageSurvivesAKilledProcess) {
    startWith("en")->changeLanguage("ko");
    // No frame ran, so only a flush could have written the choice before the "kill".
    loom::Settings::getInstance()->reload();
    EXPECT_EQ(loom::Settings::getInstance()->getString("language_code"), "ko");
    EXPECT_EQ(startWith("en")->languageCode, "ko");
}

TEST_F(LanguageManagerTest, KrIsKoreanWithItsTextsAndFont) {
    loom::Settings::getInstance()->setString("language_code", "kr");
    LanguageManager* manager = startWith("en");
    EXPECT_EQ(manager->getText("item_txt_potion"), "\xeb\xac\xbc\xec\x95\xbd");
    EXPECT_EQ(manager->getFontName("Luckiest Guy"), "NanumGothicBold");
    // Going through English first makes the next call load Korean again; otherwise the texts from
    // startWith could satisfy the checks.
    manager->changeLanguage("en");
    manager->changeLanguage("kr");
    EXPECT_EQ(manager->languageCode, "ko");
    EXPECT_EQ(manager->getText("item_txt_potion"), "\xeb\xac\xbc\xec\x95\xbd");
}

TEST_F(LanguageManagerTest, MissingFilesLeaveTheTextsAsTheyWere) {
    LanguageManager* manager = startWith("ko");
    // Replaces the search paths with a folder that holds no files, so the following init finds
    // neither English nor local texts. English survives from the first start, while the Korean
    // texts must still go.
    loom::FileUtils::getInstance()->setSearchPaths({env.writableDir + "/nowhere"});
    manager->init("en");
    EXPECT_EQ(manager->getText("item_txt_potion"), "Potion");  // English kept from before
    EXPECT_EQ(manager->getText("only_in_korean"), "only_in_korean");
    EXPECT_TRUE(manager->localTexts.IsObject());
}

TEST_F(LanguageManagerTest, OnlyCjkLanguagesReplaceTheFontFamily) {
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {{"zh", "NotoSansCJKsc"},  {"ja", "mplus"},        {"ko", "NanumGothicBold"},
                 {"en", "Luckiest Guy"},   {"de", "Luckiest Guy"}, {"fr", "Luckiest Guy"},
                 {"es", "Luckiest Guy"},   {"pt", "Luckiest Guy"}, {"kor", "Luckiest Guy"},
                 {"kr", "NanumGothicBold"}};
    LanguageManager* manager = LanguageManager::getInstace();
    for (const Case& c : cases) {
        // Sets the code directly, past the step in init that turns "kr" into "ko", so getFontName
        // has to know both. "kor" keeps the given font, which shows that a code merely starting
        // with "ko" is not enough.
        manager->languageCode = c.code;
        EXPECT_EQ(manager->getFontName("Luckiest Guy"), c.expected) << c.code;
    }
}

TEST_F(LanguageManagerTest, BuildsStylesFromTheStyleFile) {
    LanguageManager* manager = startWith("en");
    const FontStyle full = manager->getFontStyle("common_txt_001", 10);
    EXPECT_EQ(full.fontName, "Berlin Sans FB Demi");  // "Changa One" is shown with it
    EXPECT_EQ(full.fontSize, 28);
    EXPECT_EQ(full.fontColor, loom::Rgb8(255, 128, 0));
    EXPECT_FLOAT_EQ(full.strokeSize, 2.0f);
    EXPECT_EQ(full.strokeColor, loom::Rgb8(0x10, 0x20, 0x30));
    EXPECT_FLOAT_EQ(full.shadowSize, 2.0f);
    EXPECT_EQ(full.shadowColor, loom::Rgb8(0x40, 0x50, 0x60));
    EXPECT_FLOAT_EQ(full.shadowDistance, 3.0f);

    const FontStyle bare = manager->getFontStyle("popup_title_001", 11);
    EXPECT_EQ(bare.fontName, "Luckiest Guy");
    EXPECT_EQ(bare.fontSize, 11);
    EXPECT_FLOAT_EQ(bare.strokeSize, 3.5f);
    EXPECT_EQ(bare.strokeColor, loom::Rgb8::white());
    EXPECT_EQ(bare.shadowColor, loom::Rgb8::white());
    EXPECT_FLOAT_EQ(bare.shadowSize, 0.0f);

    const FontStyle textSize = manager->getFontStyle("popup_txt_001", 0);
    EXPECT_EQ(textSize.fontSize, 24);  // "fontsize" given as a text
    EXPECT_FLOAT_EQ(textSize.strokeSize, 0.0f);
    EXPECT_EQ(manager->getFontStyle("stage_txt_001", 0).fontColor, loom::Rgb8(0x12, 0x34, 0x56));
}

// A requested size of 10 or less, negatives included, yields to the style's own size, and from 11
// on the request wins: common_txt_001 gives 28 for 10 but 11 for 11. The outline does not follow
// the size, staying 2 in both cases. It is not the raw strokesize either: 1 and 1.5 both give 2, 3
// gives 3.5 and 0 stays 0.
TEST_F(LanguageManagerTest, OutlineWidthAndSizeRules) {
    struct Case {
        const char* style;
        int size;
        int expectedSize;
        float expectedStroke;
    } cases[] = {
        {"common_txt_001", 10, 28, 2.0f},                                    // strokesize 1
        {"common_txt_001", 11, 11, 2.0f}, {"popup_title_001", 0, 50, 3.5f},  // strokesize 3
        {"popup_txt_001", 40, 40, 0.0f},                                     // strokesize 0
        {"popup_txt_002", -3, 20, 2.0f},                                     // strokesize 1.5
    };
    LanguageManager* manager = startWith("en");
    for (const Case& c : cases) {
        const FontStyle style = manager->getFontStyle(c.style, c.size);
        EXPECT_EQ(style.fontSize, c.expectedSize) << c.style << " " << c.size;
        EXPECT_FLOAT_EQ(style.strokeSize, c.expectedStroke) << c.style;
    }
}

TEST_F(LanguageManagerTest, BrokenColoursShowWhite) {
    const FontStyle style = startWith("en")->getFontStyle("popup_txt_002", 20);
    EXPECT_EQ(style.fontColor, loom::Rgb8::white());    // ""
    EXPECT_EQ(style.strokeColor, loom::Rgb8::white());  // "#"
}

// The fallback style is fixed as a whole. A request for 44 would replace the size of a style that
// was found, but here the size stays 30.
TEST_F(LanguageManagerTest, UnknownStylesFallBackWhateverTheSize) {
    LanguageManager* manager = startWith("en");
    for (const char* name : {"no_such_style", "broken_style"}) {
        for (int size : {0, 10, 44}) {
            const FontStyle style = manager->getFontStyle(name, size);
            EXPECT_EQ(style.fontName, "Luckiest Guy");
            EXPECT_EQ(style.fontSize, 30);
            EXPECT_EQ(style.fontColor, loom::Rgb8(0xFE, 0xFB, 0xDE));
            EXPECT_EQ(style.strokeColor, loom::Rgb8::black());
            EXPECT_FLOAT_EQ(style.strokeSize, 5.0f);
            EXPECT_EQ(style.shadowColor, loom::Rgb8::white());
            EXPECT_FLOAT_EQ(style.shadowDistance, 0.0f);
            EXPECT_FLOAT_EQ(style.shadowSize, 0.0f);
        }
    }
}

TEST_F(LanguageManagerTest, ItemNamesAndEpisodeTitles) {
    LanguageManager* manager = startWith("en");
    struct Case {
        int kind;
        const char* expected;
    } items[] = {{1, "Potion"},      {2, "Row Broom"}, {3, "Column Broom"}, {4, "Stone"},
                 {5, "Random View"}, {6, "6 item"},    {0, "0 item"},       {10, "10 item"}};
    for (const Case& c : items) EXPECT_EQ(manager->getItemText(c.kind), c.expected) << c.kind;

    // The number is shown plainly but padded to three digits in the text key. Episode 12 has no
    // title, so getText hands back the key itself, episode_title_012, after the "# 12 " prefix.
    EXPECT_EQ(manager->getEpisodeName(3), "# 3 Sweet Forest");
    EXPECT_EQ(manager->getEpisodeName(12), "# 12 episode_title_012");
    manager->changeLanguage("ko");
    EXPECT_EQ(manager->getEpisodeName(3), "# 3 \xeb\x8b\xac\xec\xbd\xa4\xed\x95\x9c \xec\x88\xb2");
}

// Values run down each column before moving right, so value = column * 3 + row. TEXT_BOTTOM_CENTER
// is 1 * 3 + 2 = 5, which leads back to column 1 and row 2.
TEST(TextAlignTest, ValuesFormAThreeByThreeGrid) {
    struct Case {
        TextAlign align;
        int column;
        int row;
    } cases[] = {{TEXT_TOP_LEFT, 0, 0},   {TEXT_MIDDLE_LEFT, 0, 1},  {TEXT_BOTTOM_LEFT, 0, 2},
                 {TEXT_TOP_CENTER, 1, 0}, {TEXT_CENTER, 1, 1},       {TEXT_BOTTOM_CENTER, 1, 2},
                 {TEXT_TOP_RIGHT, 2, 0},  {TEXT_MIDDLE_RIGHT, 2, 1}, {TEXT_BOTTOM_RIGHT, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(textAlignColumn(c.align), c.column) << c.align;
        EXPECT_EQ(textAlignRow(c.align), c.row) << c.align;
    }
    // Pins the numbers themselves, because the loop would also pass if the enum and both helpers
    // went row by row. In that order the middle left and right values would be 3 and 5, not 1 and
    // 7.
    EXPECT_EQ(TEXT_CENTER, 4);
    EXPECT_EQ(TEXT_MIDDLE_LEFT, 1);
    EXPECT_EQ(TEXT_MIDDLE_RIGHT, 7);
}

}  // namespace
