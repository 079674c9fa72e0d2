/*
 * Feeds the text helpers small tables of inputs and expected results, with the edge cases listed
 * beside the plain ones. Most tests call static functions and need no setup. The countdown tests
 * at the end also need language texts, so their fixture holds a test environment and each of them
 * calls init on the language manager before it reads a time. That manager is a singleton and can
 * carry texts from one test into the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "support/TestEnvironment.h"
#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"

namespace {

TEST(StringUtilTest, ReadsLeadingIntegerAndClampsToIntRange) {
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // no digit, so "12x" gives 12 and "x12" gives 0. A number too long for an int ends at the
    // nearer limit instead of wrapping.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12x", 12},
        {"x12", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::getStoI(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StringUtilTest, WritesIntegersAndPrices) {
    EXPECT_EQ(StringUtil::getItoS(-305), "-305");
    EXPECT_EQ(StringUtil::getItoS(0), "0");
    EXPECT_EQ(StringUtil::getFtoS(0.99f), "0.99");
    EXPECT_EQ(StringUtil::getFtoS(2.0f), "2.00");
    // Two decimals are rounded, not cut: cutting would give 19.99.
    EXPECT_EQ(StringUtil::getFtoS(19.999f), "20.00");
}

TEST(StringUtilTest, FormatReplacesTheOutTextAndCutsAt511Bytes) {
    std::string out = "old contents";
    StringUtil::formatStr(out, "%s-%03d", "stage", 7);
    EXPECT_EQ(out, "stage-007");

    // The full result would be 2002 bytes. The first 511 are kept, so the closing bracket is lost
    // and the last byte is an 'a'.
    const std::string longText(2000, 'a');
    StringUtil::formatStr(out, "<%s>", longText.c_str());
    ASSERT_EQ(out.size(), 511u);
    EXPECT_EQ(out.front(), '<');
    EXPECT_EQ(out.back(), 'a');
}

TEST(StringUtilTest, FillsOnlyTheFirstPlaceholderLiterally) {
    struct Case {
        const char* text;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Stage %s", "12", "Stage 12"},
        {"%s days", "4", "4 days"},
        {"%s and %s", "a", "a and %s"},
        {"no placeholder", "x", "no placeholder"},
        {"%d%n%x %s", "9", "%d%n%x 9"},  // other conversions are shown, never read
        {"%s", "%s%n", "%s%n"},          // the value is not searched again
        {"", "1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::fillPlaceholder(c.text, c.value), c.expected) << c.text;
}

TEST(StringUtilTest, LowerCasesAsciiOnlyAndSpotsInternationalText) {
    EXPECT_EQ(StringUtil::toLowerCase("HeLLo World 42"), "hello world 42");
    EXPECT_EQ(StringUtil::toLowerCase("ÄB"),
              "\xc3\x84"
              "b");  // the UTF-8 bytes are left alone

    // The line runs between 0x7f, the last ASCII byte, and 0x80. One byte above it anywhere is
    // enough, even if the text is not valid UTF-8.
    struct Case {
        const char* text;
        bool international;
    } cases[] = {
        {"", false}, {"plain ascii ~", false}, {"caf\xc3\xa9", true}, {"\x7f", false}, {"\x80", true}};
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::checkInternationalChar(c.text), c.international) << c.text;
}

TEST(StringUtilTest, SplitKeepsOnlyNonEmptyPiecesAndAppends) {
    // The piece already in the list shows that split adds to it and does not clear it. Each
    // character of ";," separates by itself; the two need not stand together.
    std::vector<std::string> pieces = {"kept"};
    StringUtil::split(";a;;b,c;", pieces, ";,");
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b", "c"}));

    std::vector<std::string> none;
    StringUtil::split(";;;", none, ";");
    StringUtil::split("", none, ";");
    EXPECT_TRUE(none.empty());
}

TEST(StringUtilTest, GetSplitKeepsEmptyPiecesButNoTrailingOne) {
    // A missing piece, a negative index and an empty piece all give "", so a caller can't tell
    // them apart by the result.
    struct Case {
        const char* text;
        int index;
        const char* expected;
    } cases[] = {
        {"a,,b", 0, "a"}, {"a,,b", 1, ""}, {"a,,b", 2, "b"}, {"a,,b", 3, ""}, {"a,b,", 1, "b"},
        {"a,b,", 2, ""},  {",a", 0, ""},   {",a", 1, "a"},   {"", 0, ""},     {"a,b", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::getSplit(c.text, ',', c.index), c.expected) << c.text << " #" << c.index;

    // The short name is what stands before the first space, so a leading space leaves nothing and
    // a name without a space stays whole.
    EXPECT_EQ(StringUtil::getShortName("Mina Park"), "Mina");
    EXPECT_EQ(StringUtil::getShortName(" Mina Park"), "");
    EXPECT_EQ(StringUtil::getShortName("Mina"), "Mina");
}

TEST(StringUtilTest, PadsOneDigitNumbersWithOneZero) {
    // Width 3 still adds a single zero: 7 becomes "07", not "007". Width 1, negative numbers and
    // numbers of two or more digits get none.
    struct Case {
        int value;
        int width;
        const char* expected;
    } cases[] = {{7, 2, "07"}, {0, 2, "00"},  {12, 2, "12"},  {7, 3, "07"},
                 {7, 1, "7"},  {-5, 2, "-5"}, {123, 2, "123"}};
    for (const Case& c : cases) EXPECT_EQ(StringUtil::getIntToZeroString(c.value, c.width), c.expected);
}

TEST(StringUtilTest, ClockTexts) {
    // The short form leaves out the hours while they are zero, so 59 gives "00:59" but 3600 gives
    // "01:00:00". With days, 90061 is 86400 + 3661 and gives "1D 01:01:01"; the long form also
    // writes "0D", the short form drops it. Without days the hours run on past 24: 360000 / 3600
    // gives "100:00:00".
    struct Case {
        int seconds;
        bool shortForm;
        bool withDays;
        const char* expected;
    } cases[] = {
        {3661, false, false, "01:01:01"},    {59, true, false, "00:59"},
        {90061, false, true, "1D 01:01:01"}, {120, true, true, "02:00"},
        {18000, false, true, "0D 05:00:00"}, {360000, true, false, "100:00:00"},
        {90061, true, true, "1D 01:01:01"},  {3600, true, false, "01:00:00"},
        {0, false, false, "00:00:00"},       {86399, true, true, "23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::getSecondToTimeString(c.seconds, c.shortForm, c.withDays), c.expected)
            << c.seconds << " short=" << c.shortForm << " days=" << c.withDays;
}

TEST(StringUtilTest, GroupsPriceDigitsInThrees) {
    // The sign is not counted as a digit, or -100 would become "-,100". INT_MIN is listed because
    // its positive counterpart does not fit in an int.
    struct Case {
        int amount;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-100, "-100"},
        {-999999, "-999,999"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::getStringToPrice(c.amount), c.expected) << c.amount;
}

TEST(StringUtilTest, UrlEncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a b", "a%20b"},
        {"/", "%2f"},
        {"~", "~"},
        {"Az09-._~", "Az09-._~"},
        {"\xc3\xbc", "%c3%bc"},
        {"a+b=c&d", "a%2bb%3dc%26d"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::url_encode(c.text), c.expected) << c.text;
    // The length is passed because a plain C string would end at the zero byte and encode to
    // nothing.
    EXPECT_EQ(StringUtil::url_encode(std::string("\0\xff", 2)), "%00%ff");
}

TEST(StringUtilTest, NumbersAndUtf8Checks) {
    // Digits alone count as a number: a sign, a blank or an empty text is refused, while a leading
    // zero is fine.
    struct NumberCase {
        const char* text;
        bool number;
    } numbers[] = {{"", false}, {"0123", true}, {"12a", false}, {"-1", false}, {" 1", false}};
    for (const NumberCase& c : numbers) EXPECT_EQ(StringUtil::isNumber(c.text), c.number) << c.text;

    // Beyond the byte pattern, the surrogate range is refused too. After the lead byte 0xed the
    // second byte decides: 0x9f is still U+D7FF, 0xa0 is already U+D800.
    struct Utf8Case {
        std::string text;
        bool valid;
    } texts[] = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},           // euro sign
        {"\xf0\x9f\x98\x80", true},       // four bytes
        {"\xed\x9f\xbf", true},           // U+D7FF, just below the surrogates
        {"\xed\xa0\x80", false},          // U+D800
        {"\xed\xbf\xbf", false},          // U+DFFF
        {"\xc3", false},                  // cut off
        {"\xe2\x82", false},              // cut off
        {"\x80", false},                  // stray continuation
        {"\xc3\x28", false},              // bad continuation
        {"\xf8\x88\x80\x80\x80", false},  // five-byte lead
    };
    for (const Utf8Case& c : texts) EXPECT_EQ(StringUtil::utf8_check_is_valid(c.text), c.valid) << c.text;
}

TEST(StringUtilTest, ReplacesEveryOccurrenceLeftToRight) {
    // In "aaa" the match at the start uses up two letters and leaves one, so the result is "ba"
    // and not "ab". An empty search text matches nothing and the input comes back unchanged.
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"}, {"aaa", "aa", "b", "ba"},
        {"abc", "b", "bb", "abbc"},  // the replacement is not searched again
        {"abc", "x", "y", "abc"},     {"abc", "", "y", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::replaceAll(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(StringUtilTest, PointerTextMatchesTheStream) {
    // How a stream prints a pointer is up to the library, so the expected text is made by a stream
    // and not written out.
    int value = 0;
    std::ostringstream expected;
    expected << static_cast<const void*>(&value);
    EXPECT_EQ(StringUtil::toString(&value), expected.str());
}

// The long countdown reads its day text from the language files.
class UnlimitedTimeTest : public ::testing::Test {
protected:
    // Call this before init, so that the file is there when the texts are loaded. The day text
    // goes into the JSON unescaped; a quote or backslash in it would break the file.
    void writeEnglishDayText(const std::string& dayText) {
        std::filesystem::create_directories(env.writableDir + "/assets/fonts");
        std::ofstream(env.writableDir + "/assets/fonts/en.json")
            << "{\"common_txt_day\": \"" << dayText << "\"}";
        loom::FileUtils::getInstance()->setSearchPaths({env.writableDir + "/assets"});
    }

    TestEnvironment env;
};

TEST_F(UnlimitedTimeTest, ShowsHoursUpTo99ThenLocalizedDays) {
    LanguageManager::getInstace()->init("en");
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(359999), "99:59:59");
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(3661), "01:01:01");
    // 360000 seconds are exactly 100 hours, one second past the last clock text. Only whole days
    // are shown: 360000 / 86400 gives 4, and the remaining four hours are dropped.
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(360000), "4 days");
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(864000), "10 days");

    LanguageManager::getInstace()->changeLanguage("ko");
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(360000), "4\xec\x9d\xbc");  // "4일"
}

TEST_F(UnlimitedTimeTest, DayTextWithOtherConversionsIsFilledNotFormatted) {
    // Read as a printf format, this text would ask for arguments nobody passes, and %n would even
    // write through one. Filled literally, it has only its first %s replaced.
    writeEnglishDayText("%n%d%x %s days %s");
    LanguageManager::getInstace()->init("en");
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(360000), "%n%d%x 4 days %s");
}

TEST_F(UnlimitedTimeTest, MissingDayTextShowsItsKey) {
    loom::FileUtils::getInstance()->setSearchPaths({env.writableDir + "/nowhere"});
    LanguageManager* manager = LanguageManager::getInstace();
    manager->englishTexts.SetObject();  // a manager from an earlier test may still hold texts
    manager->init("en");
    // The key has no placeholder, so the number of days is not shown at all.
    EXPECT_EQ(StringUtil::getUnlimitedTimeString(360000), "common_txt_day");
}

}  // namespace
