#include <filesystem>

#include "EngineTestSupport.h"

namespace {

using loom::Label;
using loom::LabelOverflow;
using loom::Size2;
using loom::TextLayout;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// No test creates this file, so asking for it is how a test gets the fallback metrics.
const char* const kMissingFont = "fonts/missing.ttf";

class LabelTest : public gktest::EngineTest {
protected:
    // A failed assertion here keeps the test body from running. Without the font, labels would
    // quietly use the fallback and the real-glyph tests would fail for a misleading reason.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << "fonts-dejavu-core is in scripts/packages.txt";
    }
    static loom::GlyphMetrics fallback(float size) {
        return loom::FontMetrics::getInstance()->metricsFor(kMissingFont, size);
    }
};

TEST_F(LabelTest, TheFallbackMetricCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        float size;
        Size2 expected;
    };
    // Width comes from the longest line and height from the number of lines. "ab\ncd e" at size 10
    // has a longest line of 4 characters, so 4 x 6 = 24 wide, and two lines, so 2 x 12 = 24 high.
    // An empty string has no height at all, not that of one line.
    const Case cases[] = {
        {"Hello", 30, Size2(90, 36)},
        {"", 30, Size2(0, 0)},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         30, Size2(90, 36)},                              // 5 characters in 7 bytes
        {"\xed\x95\x9c\xea\xb8\x80", 20, Size2(24, 24)},  // two Hangul syllables
        {"ab\ncd e", 10, Size2(24, 24)},
        {"\xff\xfe", 10, Size2(12, 12)},  // two stray bytes, two characters
        {"a\n", 10, Size2(6, 24)},        // a trailing newline opens an empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kMissingFont, c.size);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->usesFallbackMetrics());
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.expected.height);
    }
}

TEST_F(LabelTest, FreeTypeMeasuresRealGlyphs) {
    Label* narrow = Label::createWithTTF("iiii", kDejaVu, 30);
    Label* wide = Label::createWithTTF("WWWW", kDejaVu, 30);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_FALSE(narrow->usesFallbackMetrics());
    // The fallback would make both strings 72 wide, so a clear difference shows that real glyph
    // widths were used.
    EXPECT_LT(narrow->getContentSize().width * 2, wide->getContentSize().width);
    float lineHeight = narrow->getContentSize().height;
    EXPECT_GT(lineHeight, 30.0f);
    EXPECT_LT(lineHeight, 40.0f);
    EXPECT_NE(lineHeight, 36.0f) << "not the fallback's 1.2 x size";

    // An asset font is found through the search paths.
    std::filesystem::create_directories(path("fonts"));
    // The same font under another name must give the same width, which shows that the copy was
    // found and read.
    std::filesystem::copy_file(kDejaVu, path("fonts/arial.ttf"));
    Label* asset = Label::createWithTTF("iiii", "fonts/arial.ttf", 30);
    EXPECT_FALSE(asset->usesFallbackMetrics());
    EXPECT_FLOAT_EQ(asset->getContentSize().width, narrow->getContentSize().width);
}

TEST_F(LabelTest, AFileThatIsNoFontFallsBack) {
    // The file exists but cannot be parsed, and the outcome matches a missing one: 3 x 6 = 18 wide
    // and 12 high.
    writeFile("fonts/broken.ttf", "not a font");
    Label* label = Label::createWithTTF("abc", "fonts/broken.ttf", 10);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->usesFallbackMetrics());
    EXPECT_EQ(label->getContentSize(), Size2(18, 12));
}

TEST_F(LabelTest, LinesWrapAtTheMaximumWidth) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        bool brokeWord;
    };
    // "aaaa bbbb" takes 54 of the 60, and adding " cccc" would need 84, so it wraps there. Spaces
    // at a wrap are dropped, while those inside a line stay. A word is split only when it is too
    // long for a line by itself: twelve letters need 72, so ten stay and two move down. Splitting
    // between ideographs does not count as breaking a word.
    const Case cases[] = {
        {"aaaa bbbb cccc", {"aaaa bbbb", "cccc"}, false},
        {"aaaa bbbbbb", {"aaaa", "bbbbbb"}, false},
        {"aaaaaaaaaaaa", {"aaaaaaaaaa", "aa"}, true},
        {"ab  cd", {"ab  cd"}, false},
        {"aaaaa     bbbbb", {"aaaaa", "bbbbb"}, false},
        {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80"
         "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80",
         {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80"
          "\xe4\xb8\x80\xe4\xb8\x80",
          "\xe4\xb8\x80\xe4\xb8\x80"},
         false},  // ideographs wrap between any two
        {"one\n\ntwo", {"one", "", "two"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Size 10: every character 6 wide, so 60 holds ten.
        auto layout = TextLayout::layout(c.text, fallback(10), 60);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(layout.brokeWord, c.brokeWord);
        EXPECT_LE(layout.width, 60.0f);
    }
}

TEST_F(LabelTest, ShrinkFitsTheBoxWithTheFallbackMetric) {
    struct Case {
        const char* text;
        float size;
        Size2 box;
        float expected;
    };
    // At size 30, "Hello world again" needs two lines of 36, and 72 is too high for 60. At 26 it
    // still needs 62.4; at 25 the lines are 30 high and fit exactly. The twenty-letter word needs
    // 12 x size in width, so 8 gives 96 and fits in 100, while 9 gives 108 and would break the
    // word.
    const Case cases[] = {
        {"Hi", 30, Size2(100, 100), 30},
        {"Hello world again", 30, Size2(200, 60), 25},
        {"Supercalifragilistic", 30, Size2(100, 100), 8},
        {"Hello world again", 30, Size2(200, 80), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kMissingFont, c.size, c.box);
        label->setOverflow(LabelOverflow::Shrink);
        EXPECT_FLOAT_EQ(label->getRenderedFontSize(), c.expected);
        // Shrinking changes only the rendered size; the requested font size and the box stay as
        // they were set.
        EXPECT_EQ(label->getFontSize(), c.size);
        EXPECT_EQ(label->getContentSize(), c.box);
        EXPECT_LE(label->getLines().size() * label->getLineHeight(), c.box.height + 1e-3f);
    }
}

TEST_F(LabelTest, ShrinkFitsTheBoxWithFreeTypeMetrics) {
    const std::string text = "Stage cleared! Well done";
    const Size2 box(150, 60);
    Label* label = Label::createWithTTF(text, kDejaVu, 40, box, loom::TextHAlignment::Center);
    label->setOverflow(LabelOverflow::Shrink);
    ASSERT_FALSE(label->usesFallbackMetrics());
    float size = label->getRenderedFontSize();
    EXPECT_LT(size, 40.0f);
    EXPECT_EQ(size, float(int(size))) << "whole points";
    EXPECT_LE(label->getLines().size() * label->getLineHeight(), box.height + 1e-3f);
    for (const auto& line : label->getLines()) EXPECT_LE(line.width, box.width + 1e-3f);

    // One point more would not fit: the largest size that does is taken.
    auto bigger =
        TextLayout::layout(text, loom::FontMetrics::getInstance()->metricsFor(kDejaVu, size + 1), box.width);
    // Either sign is enough to rule the larger size out: a word that had to be split, or lines too
    // high for the box.
    EXPECT_TRUE(bigger.brokeWord || bigger.height > box.height);

    // With room again it goes back to the font size.
    label->setString("Ok");
    // The size is worked out afresh from the requested 40 when the text changes, not from the last
    // shrunken size.
    EXPECT_EQ(label->getRenderedFontSize(), 40.0f);
}

TEST_F(LabelTest, FontAndSizeCanChangeLater) {
    Label* label = Label::createWithTTF("ajghl~!", kMissingFont, 30);
    ASSERT_NE(label, nullptr);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size2(0, 0));
    label->setString("iiii");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 72);

    label->setFontFile(kDejaVu);
    EXPECT_FALSE(label->usesFallbackMetrics());
    float atThirty = label->getContentSize().width;
    EXPECT_LT(atThirty, 72);
    label->setFontSize(15);
    // Expects widths to scale exactly with size, so rounding glyph widths to whole pixels could
    // break this.
    EXPECT_FLOAT_EQ(label->getContentSize().width, atThirty / 2);
    EXPECT_EQ(label->getFontFile(), kDejaVu);
}

TEST_F(LabelTest, OutlineShadowAndColourAreKept) {
    Label* label = Label::createWithTTF("Gold", kMissingFont, 10);
    label->setTextColor(loom::Rgba8(254, 251, 222, 255));
    label->enableOutline(loom::Rgba8(0, 0, 0, 127), 2);
    label->enableShadow(loom::Rgba8(255, 255, 255, 255), Size2(2, -2), 3);
    // An outline of 2 adds 2 on each side, so 4 to both width and height. The shadow adds nothing
    // to the size.
    EXPECT_EQ(label->getContentSize(), Size2(24 + 4, 12 + 4)) << "the outline widens every side";
    EXPECT_EQ(label->getOutlineColor().a, 127);
    EXPECT_EQ(label->getShadowOffset(), Size2(2, -2));
    EXPECT_EQ(label->getShadowBlurRadius(), 3);
    std::string dump = loom::dumpTree(label);
    EXPECT_NE(dump.find("text=\"Gold\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("font=\"fonts/missing.ttf\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("outline=(0,0,0,127)"), std::string::npos) << dump;
    // A width of 0 switches the outline off and gives back the space it took.
    label->enableOutline(loom::Rgba8(0, 0, 0, 255), 0);
    EXPECT_FALSE(label->hasOutline());
    EXPECT_EQ(label->getContentSize(), Size2(24, 12));
}

TEST_F(LabelTest, AlignmentPlacesEachLine) {
    // Lines of 4 and 2 characters (24 and 12 wide) in a 60 x 40 box.
    struct Case {
        loom::TextHAlignment h;
        loom::TextVAlignment v;
        float firstX, secondX, top;
    };
    // Origins are a line's left and top edges, with y running upwards. Centred, the lines start at
    // (60 - 24) / 2 = 18 and (60 - 12) / 2 = 24. The two lines fill 24 of the 40 in height, so the
    // spare 16 puts the top at 40, 32 or 24.
    const Case cases[] = {
        {loom::TextHAlignment::Left, loom::TextVAlignment::Top, 0, 0, 40},
        {loom::TextHAlignment::Center, loom::TextVAlignment::Center, 18, 24, 32},
        {loom::TextHAlignment::Right, loom::TextVAlignment::Bottom, 36, 48, 24},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("abcd\nef", kMissingFont, 10, Size2(60, 40), c.h, c.v);
        EXPECT_FLOAT_EQ(label->getLineOrigin(0).x, c.firstX);
        EXPECT_FLOAT_EQ(label->getLineOrigin(1).x, c.secondX);
        EXPECT_FLOAT_EQ(label->getLineOrigin(0).y, c.top);
        EXPECT_FLOAT_EQ(label->getLineOrigin(1).y, c.top - 12);
    }
}

TEST_F(LabelTest, AMaximumLineWidthWrapsWithoutShrinking) {
    Label* label = Label::createWithTTF("aaaa bbbb cccc", kMissingFont, 10);
    label->setOverflow(LabelOverflow::Shrink);
    label->setMaxLineWidth(60);
    // There is no box to fit into, so Shrink has nothing to do and the text wraps at its full
    // size. The content is as wide as its longest line, 54, not the 60 allowed.
    EXPECT_EQ(label->getRenderedFontSize(), 10.0f);
    EXPECT_EQ(label->getLines().size(), 2u);
    EXPECT_EQ(label->getContentSize(), Size2(54, 24));
}

}  // namespace
