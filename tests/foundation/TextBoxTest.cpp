/*
 * Builds text boxes from style keys, gives them a text, a language code or an icon, and reads back
 * the font, size, outline, scale and position of the label inside. The language is chosen before a
 * box gets its text, because it decides which font a text outside ASCII switches to. Exact widths
 * come from the fallback metric; tests about real glyphs first copy a font under the asset name
 * that the style opens. Settings, language manager, file search paths and font metrics are shared
 * singletons, so each test sets up what it relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FontMetrics.h"
#include "engine/services/TextLayout.h"
#include "engine/services/Texture.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"
#include "foundation/TextBoxLayout.h"
#include "support/TestEnvironment.h"

namespace {

using loom::Rgb8;
using loom::Rgba8;
using loom::Size2;

// This lies outside the repository, so the test that uses it first asserts that it exists.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The texts are written as UTF-8 bytes, three to a character here, so they don't depend on the
// encoding the compiler assumes for the source.
const char* const kHangul = "\xed\x95\x9c\xea\xb8\x80";  // two syllables
const char* const kKana = "\xe3\x81\x82\xe3\x81\x84";    // two kana
const char* const kHanzi = "\xe4\xb8\xad\xe6\x96\x87";   // two characters
// The literal is split before the "e" because a hex escape takes in every hex digit that follows
// it, and "e" is one.
const char* const kUmlauts =
    "Gr\xc3\xbc\xc3\x9f"
    "e";

// Styles of tests/fixtures/fonts/fontstyle.json. The fixtures hold no font files, so every text
// is measured with the fallback metric (0.6 x size per character, 1.2 x size per line) unless a
// test puts a real font under the asset name.
const char* const kArialStyle = "popup_txt_001";       // "Arial", 24, black, no outline
const char* const kLuckiestStyle = "popup_title_001";  // "Luckiest Guy", 50, outline 3.5
// The box reports this family as "Berlin Sans FB Demi" and opens that font's file, as the first
// test shows.
const char* const kBerlinStyle = "common_txt_001";     // "Changa One", 28, outline 2, shadow 2

// Each test starts in English with its own environment and may switch language or fonts from
// there. The helpers build boxes and icons and work out expected widths.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override { useLanguage("en"); }

    // The stored code picks the language, although init is passed "en" each time: with "ko"
    // stored, the tests below get Korean texts and fonts. The setting therefore has to be written
    // before init runs.
    void useLanguage(const std::string& code) {
        loom::Settings::getInstance()->setString("language_code", code);
        LanguageManager::getInstace()->init("en");
    }

    // Hold on to the returned pointer for as long as the label is used. The label is a child of
    // the box, and the tests keep only a raw pointer to it.
    loom::RefPtr<TextBox> makeBox(int width, int height, const char* style, int size, TextAlign align) {
        loom::RefPtr<TextBox> box =
            TextBox::create(width, height, style, size, align, TEXT_OVERFLOW_SHRINK, 0, 0);
        EXPECT_TRUE(box);
        return box;
    }

    // Puts a copy of a real font under an asset name, in a folder searched before the fixtures.
    void installFont(const char* source, const std::string& assetName) {
        std::filesystem::path root = std::filesystem::path(env.writableDir) / "fontpack";
        std::filesystem::create_directories((root / assetName).parent_path());
        std::filesystem::copy_file(source, root / assetName,
                                   std::filesystem::copy_options::overwrite_existing);
        // The first folder that has the file wins, so the copy is found before anything else. The
        // fixtures stay on the list because the styles and texts still come from there.
        loom::FileUtils::getInstance()->setSearchPaths({root.string(), GK_FIXTURES_DIR});
        // Metrics looked up earlier under the same asset name must not be used again, or the new
        // file would go unnoticed.
        loom::FontMetrics::getInstance()->purge();
    }

    // The boxes only look at an icon's size, so a blank texture will do. Fractions of a point are
    // cut off.
    static loom::RefPtr<loom::Sprite> makeIcon(float width, float height) {
        loom::RefPtr<loom::Texture> texture = loom::Texture::createBlank("icon", int(width), int(height));
        return loom::Sprite::createWithTexture(texture.get());
    }

    // What the label would measure for `text` in `fontFile` at `size`, without the label.
    static float measuredWidth(const std::string& text, const std::string& fontFile, float size) {
        // The expected width comes from the font file itself, so the tests hold no glyph widths
        // that another build of the font could change.
        loom::GlyphMetrics metrics = loom::FontMetrics::getInstance()->metricsFor(fontFile, size);
        return loom::TextLayout::layout(text, metrics, 0).width;
    }

    // Being a member, the environment is set up before SetUp stores the language and is gone after
    // the test.
    TestEnvironment env;
};

TEST_F(TextBoxTest, SetsUpTheLabelFromTheStyle) {
    struct Case {
        const char* style;
        // The sizes 0 and 10 take the style's own size, while 11 is used as given. For a style
        // that does not exist the size is 30, even though 50 is asked for.
        int size;
        TextAlign align;
        const char* fontFile;
        const char* fontName;
        int textSize;
        Rgba8 color;
        // The outline is in whole points: the Luckiest Guy style asks for 3.5 and gets 3.
        float outline;  // 0: none
        Rgba8 outlineColor;
        int shadowBlur;  // -1: none
        // Lines inside the label are aligned to the same side as the label in its box, whichever
        // row it stands in.
        loom::TextHAlignment lines;
    } cases[] = {
        {kBerlinStyle, 0, TEXT_CENTER, "fonts/BerlinSansFBDemi-Bold.ttf", "Berlin Sans FB Demi", 28,
         Rgba8(0xff, 0x80, 0x00, 255), 2, Rgba8(0x10, 0x20, 0x30, 255), 2, loom::TextHAlignment::Center},
        {kLuckiestStyle, 40, TEXT_MIDDLE_RIGHT, "fonts/luckiest-guy.regular.ttf", "Luckiest Guy", 40,
         Rgba8(0xfe, 0xfb, 0xde, 255), 3, Rgba8(255, 255, 255, 255), -1, loom::TextHAlignment::Right},
        {kArialStyle, 10, TEXT_MIDDLE_LEFT, "fonts/arial.ttf", "Arial", 24, Rgba8(0, 0, 0, 255), 0, Rgba8(),
         -1, loom::TextHAlignment::Left},
        {kArialStyle, 11, TEXT_TOP_CENTER, "fonts/arial.ttf", "Arial", 11, Rgba8(0, 0, 0, 255), 0, Rgba8(),
         -1, loom::TextHAlignment::Center},
        {"no_such_style", 50, TEXT_BOTTOM_LEFT, "fonts/luckiest-guy.regular.ttf", "Luckiest Guy", 30,
         Rgba8(0xfe, 0xfb, 0xde, 255), 5, Rgba8(0, 0, 0, 255), -1, loom::TextHAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        loom::RefPtr<TextBox> box = makeBox(300, 60, c.style, c.size, c.align);
        loom::Label* label = box->getTextLabel();
        // This has to be an ASSERT, since the checks below go through the pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), box.get());
        EXPECT_EQ(box->getContentSize(), Size2(300, 60));
        EXPECT_EQ(box->getBoxWidth(), 300);
        EXPECT_EQ(box->getBoxHeight(), 60);
        EXPECT_EQ(box->getTextFontFile(), c.fontFile);
        EXPECT_EQ(label->getFontFile(), c.fontFile);
        EXPECT_EQ(box->getTextFontName(), c.fontName);
        EXPECT_EQ(box->getTextSize(), c.textSize);
        EXPECT_FLOAT_EQ(label->getFontSize(), float(c.textSize));
        EXPECT_EQ(label->getTextColor(), c.color);
        EXPECT_EQ(label->getOutlineWidth(), c.outline);
        // In the rows without an outline the table's colour is only a filler, so it is not
        // compared.
        if (c.outline > 0) {
            EXPECT_EQ(label->getOutlineColor(), c.outlineColor);
        }
        EXPECT_EQ(label->hasShadow(), c.shadowBlur >= 0);
        if (c.shadowBlur >= 0) {
            EXPECT_EQ(label->getShadowBlurRadius(), c.shadowBlur);
            EXPECT_EQ(label->getShadowColor(), Rgba8(0x40, 0x50, 0x60, 255));
            EXPECT_EQ(label->getShadowOffset(), Size2(2, -2));
        }
        EXPECT_EQ(label->getHorizontalAlignment(), c.lines);
        EXPECT_EQ(box->getText(), "");  // the sample text that opened the font is gone
        // Even the Luckiest Guy boxes say 0 at this point. Their offset appears with the first
        // text, as a later test shows.
        EXPECT_EQ(box->getTextOffsetY(), 0);
        // Without both cascades, fading or tinting the box would not reach the label and the icon.
        EXPECT_TRUE(box->isCascadeOpacityEnabled());
        EXPECT_TRUE(box->isCascadeColorEnabled());
    }
}

// A broken style file may carry sizes no label can have; they saturate at whole points instead of
// wrapping to a negative width.
TEST_F(TextBoxTest, OversizedStyleNumbersSaturate) {
    struct Case {
        // Kept as text because it is used twice: pasted into the JSON as a number and parsed to a
        // float for setStroke. 3000000000 is above INT_MAX, and 1e300 is too large even for a
        // float, so strtof returns infinity for it.
        const char* size;
        // The outline is held as a float, and INT_MAX has no exact float, so the expected value
        // goes through the same rounding to 2147483648.
        float outline;
        int shadowBlur;
    } cases[] = {
        {"3", 3, 3},
        {"3000000000", float(INT_MAX), INT_MAX},
        {"1e300", float(INT_MAX), INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string styles = std::string("{\"broken\": {\"fontname\": \"Arial\", \"fontsize\": 20, ") +
                                   "\"fontcolor\": \"#000000\", \"strokesize\": " + c.size +
                                   ", \"shadowsize\": " + c.size + "}}";
        // Parsing replaces the whole style document, which leaves "broken" as the only style.
        LanguageManager::getInstace()->fontStyles.Parse(styles.c_str());
        ASSERT_FALSE(LanguageManager::getInstace()->fontStyles.HasParseError());
        loom::RefPtr<TextBox> box = makeBox(300, 60, "broken", 0, TEXT_CENTER);
        loom::Label* label = box->getTextLabel();
        EXPECT_EQ(label->getOutlineWidth(), c.outline);
        EXPECT_EQ(label->getShadowBlurRadius(), c.shadowBlur);
        // Here the width comes from the caller and not from the style, and it has to stop at the
        // same limit.
        box->setStroke(Rgb8(1, 2, 3), std::strtof(c.size, nullptr), 100);
        EXPECT_EQ(label->getOutlineWidth(), c.outline);
    }
}

TEST_F(TextBoxTest, AnEmptyBoxWaitsForItsParameters) {
    loom::RefPtr<TextBox> box = TextBox::create();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), Size2(0, 0));
    EXPECT_EQ(box->getTextLabel(), nullptr);
    // A box made without parameters has no label yet. These calls must do nothing, instead of
    // reaching through a null pointer.
    box->setText("nothing to show it in");
    box->setMultiLine(100, 0);
    box->setStroke(Rgb8::black(), 2, 100);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getTextWidth(), 0);

    // This creates the label, and from here on the box behaves like one made with parameters.
    ASSERT_TRUE(box->initWithParams(120, 40, kArialStyle, 20, TEXT_CENTER, TEXT_OVERFLOW_SHRINK, 0, 0));
    box->setText("abc");
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(box->getContentSize(), Size2(120, 40));
}

TEST_F(TextBoxTest, AnEmptyTextKeepsTheOldOne) {
    loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, TEXT_MIDDLE_LEFT);
    box->setText("Hello");
    loom::Vec2 placed = box->getTextLabel()->getPosition();
    // An empty text is ignored altogether, position included, so setText("") is no way to clear a
    // box.
    box->setText("");
    EXPECT_EQ(box->getText(), "Hello");
    EXPECT_EQ(box->getTextLabel()->getPosition(), placed);
}

// Arial style at 20 with the fallback metric: 12 points per character, 24 per line.
TEST_F(TextBoxTest, ShrinksATextThatDoesNotFitWithTheFallbackMetric) {
    struct Case {
        const char* text;
        float width, height;
        float scale;
    } cases[] = {
        {"abcde", 60, 24, 1.0f},
        {"abcdefghij", 120, 24, 1.0f},            // exactly the box width
        {"abcdefghijklmnopqrst", 240, 24, 0.5f},  // twice too wide
        {"\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80"
         "\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80"
         "\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80",
         288, 24, 120.0f / 288},       // 24 characters in 72 bytes
        {"ab\ncd\nef", 24, 72, 0.5f},  // three lines: the height ratio is the tighter
        {"a", 12, 24, 1.0f},           // and short again: back to full size
    };
    // All cases run through one box, so each text replaces a longer or shorter one. The scale must
    // be worked out afresh each time: after two texts at half size, the single letter is back at
    // 1.
    loom::RefPtr<TextBox> box = makeBox(120, 36, kArialStyle, 20, TEXT_CENTER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        loom::Label* label = box->getTextLabel();
        EXPECT_TRUE(label->usesFallbackMetrics());
        // Width and height are those before shrinking. Twenty characters report 20 x 12 = 240
        // points although they are shown at 120 / 240 = half size.
        EXPECT_FLOAT_EQ(box->getTextWidth(), c.width);
        EXPECT_FLOAT_EQ(box->getTextHeight(), c.height);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale);
    }
}

TEST_F(TextBoxTest, ShrinksByTheRealGlyphsOfADebianFont) {
    ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << "fonts-dejavu-core is in scripts/packages.txt";
    // The copy goes under the name that the Arial style opens, and it has to be there before the
    // box is made, because the box opens its font on creation.
    installFont(kDejaVu, "fonts/arial.ttf");
    // Twelve characters each: the fallback metric would treat them alike.
    struct Case {
        const char* text;
        bool shrinks;
    } cases[] = {
        {"iiiiiiiiiiii", false}, {"WWWWWWWWWWWW", true},  {"Hello, world", false},
        {"MMMMMMwwwwww", true},  {"il1.,;:!|'il", false},
    };
    loom::RefPtr<TextBox> box = makeBox(150, 40, kArialStyle, 20, TEXT_CENTER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        loom::Label* label = box->getTextLabel();
        // With the fallback metric all five texts would be equally wide and the rest of the loop
        // would prove nothing.
        ASSERT_FALSE(label->usesFallbackMetrics());
        float width = measuredWidth(c.text, "fonts/arial.ttf", 20);
        EXPECT_FLOAT_EQ(box->getTextWidth(), width);
        // 12 characters of 12 points are 144, the fallback width, which would fit into 150 for
        // every row.
        EXPECT_NE(box->getTextWidth(), 12 * 12.0f);
        // This checks the table against the font: if the glyph widths were to change, the row
        // would fail here and not only in the scale.
        EXPECT_EQ(width > 150, c.shrinks);
        float expected = c.shrinks ? 150 / width : 1.0f;
        EXPECT_FLOAT_EQ(label->getScaleX(), expected);
        EXPECT_FLOAT_EQ(label->getScaleY(), expected);
    }
}

TEST_F(TextBoxTest, AMultiLineTextWrapsAndShrinksOnlyByHeight) {
    struct Case {
        const char* text;
        std::size_t lines;
        float scale;
    } cases[] = {
        // Lines of 8 characters (96 points) are wider than the 60-point box: width is not fitted.
        {"aaaaaaaa bbbbbbbb", 2, 1.0f},
        {"aaaa", 1, 1.0f},
        // Five lines of 24 points: 120 high in a box 60 high.
        {"aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee", 5, 0.5f},
    };
    loom::RefPtr<TextBox> box = makeBox(60, 60, kArialStyle, 20, TEXT_CENTER);
    // The wrap width of 100 is set apart from the box width of 60. A word of 8 characters takes 96
    // points and fits on a line; a blank and a second word would make 17 characters, 204 points,
    // so each word gets its own line.
    box->setMultiLine(100, 0);
    EXPECT_TRUE(box->isMultiLine());
    EXPECT_EQ(box->getTextLabel()->getMaxLineWidth(), 100);
    EXPECT_EQ(box->getTextLabel()->getOverflow(), loom::LabelOverflow::Shrink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        EXPECT_EQ(box->getTextLabel()->getLines().size(), c.lines);
        EXPECT_FLOAT_EQ(box->getTextLabel()->getRenderedFontSize(), 20);  // no dimensions: the size stays
        // Five lines are 5 x 24 = 120 points high, and 60 / 120 gives 0.5. Two lines are 48 and
        // fit.
        EXPECT_FLOAT_EQ(box->getTextLabel()->getScaleY(), c.scale);
    }
}

TEST_F(TextBoxTest, ATextOutsideAsciiSwitchesToTheLanguageFontForGood) {
    struct Case {
        const char* language;
        const char* style;
        const char* firstText;
        const char* fontFile;  // after the first text and after a later ASCII one
        const char* fontName;
    } cases[] = {
        {"ko", kArialStyle, kHangul, "fonts/NanumGothicBold.ttf", "NanumGothicBold"},
        {"ko", kLuckiestStyle, kHangul, "fonts/NanumGothicBold.ttf", "NanumGothicBold"},
        {"ja", kBerlinStyle, kKana, "fonts/mplus-1p-bold.ttf", "mplus"},
        {"zh", kArialStyle, kHanzi, "fonts/NotoSansCJKsc-Bold.otf", "NotoSansCJKsc"},
        // In German the style's own font stays.
        {"de", kArialStyle, kUmlauts, "fonts/arial.ttf", "Arial"},
        {"de", kLuckiestStyle, kUmlauts, "fonts/luckiest-guy.regular.ttf", "Luckiest Guy"},
        {"en", kBerlinStyle, "caf\xc3\xa9", "fonts/BerlinSansFBDemi-Bold.ttf", "Berlin Sans FB Demi"},
        // Korean switches on any byte above ASCII, not only on Hangul.
        {"ko", kArialStyle, kUmlauts, "fonts/NanumGothicBold.ttf", "NanumGothicBold"},
        // Plain ASCII never switches.
        {"ko", kArialStyle, "Stage 7", "fonts/arial.ttf", "Arial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.style + " " + c.firstText);
        // The language is set before the box gets its first text, since that text triggers the
        // switch.
        useLanguage(c.language);
        loom::RefPtr<TextBox> box = makeBox(200, 40, c.style, 30, TEXT_CENTER);
        box->setText(c.firstText);
        EXPECT_EQ(box->getTextFontFile(), c.fontFile);
        EXPECT_EQ(box->getTextFontName(), c.fontName);
        EXPECT_EQ(box->getTextLabel()->getFontFile(), c.fontFile);
        // The switch goes one way: this text would fit the style's own font, but the box stays
        // with the language font.
        box->setText("ASCII again");
        EXPECT_EQ(box->getTextLabel()->getFontFile(), c.fontFile);
        // Switching the font keeps the size asked for, 30, and does not go back to the style's.
        EXPECT_FLOAT_EQ(box->getTextLabel()->getFontSize(), 30);
    }
}

TEST_F(TextBoxTest, KoreanTextIsMeasuredWithThePacksKoreanFont) {
    std::string nanum = std::string(GK_ASSETS_DIR) + "/fonts/NanumGothicBold.ttf";
    ASSERT_TRUE(std::filesystem::exists(nanum)) << "the asset pack is built with the library";
    // The copy is needed because installFont searches only its own folder and the fixtures, not
    // the asset pack.
    installFont(nanum.c_str(), "fonts/NanumGothicBold.ttf");
    useLanguage("ko");
    loom::RefPtr<TextBox> box = makeBox(30, 40, kArialStyle, 20, TEXT_CENTER);
    box->setText(kHangul);
    ASSERT_FALSE(box->getTextLabel()->usesFallbackMetrics());
    float width = measuredWidth(kHangul, "fonts/NanumGothicBold.ttf", 20);
    EXPECT_FLOAT_EQ(box->getTextWidth(), width);
    // The expected scale is capped at 1, so the check holds whether or not the two syllables fit
    // into 30 points.
    EXPECT_FLOAT_EQ(box->getTextLabel()->getScaleX(), std::min(1.0f, 30 / width));
}

TEST_F(TextBoxTest, LuckiestGuySitsATenthOfItsSizeLower) {
    struct Case {
        const char* style;
        int size;
        TextAlign align;
        // Negative is downward, since y points up. A size of 25 gives -2, as the tenth is cut to
        // whole points.
        int offset;
    } cases[] = {
        {kLuckiestStyle, 30, TEXT_CENTER, -3},
        {kLuckiestStyle, 25, TEXT_TOP_CENTER, -2},
        {kLuckiestStyle, 30, TEXT_BOTTOM_RIGHT, -3},
        {"no_such_style", 0, TEXT_CENTER, -3},  // the fallback style is Luckiest Guy at 30
        {kBerlinStyle, 30, TEXT_CENTER, 0},
        {kArialStyle, 30, TEXT_CENTER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.size));
        loom::RefPtr<TextBox> box = makeBox(200, 100, c.style, c.size, c.align);
        box->setText("Play");
        EXPECT_EQ(box->getTextOffsetY(), c.offset);
        loom::Label* label = box->getTextLabel();
        // "Play" fits into the box at full size, so placing the label at scale 1 without an offset
        // gives the spot it would have had. What remains is the offset alone.
        TextBoxLayout::Placement plain =
            TextBoxLayout::place(c.align, box->getContentSize(), label->getContentSize(), 1, 0, false, 0, 0);
        EXPECT_FLOAT_EQ(label->getPositionY(), plain.label.y + c.offset);
    }
}

TEST_F(TextBoxTest, TheOffsetStaysWhenTheFontSwitchesAway) {
    useLanguage("ko");
    loom::RefPtr<TextBox> box = makeBox(200, 100, kLuckiestStyle, 30, TEXT_CENTER);
    // The first text is ASCII, so the offset is set while the box still uses Luckiest Guy.
    box->setText("Play");
    box->setText(kHangul);
    EXPECT_EQ(box->getTextFontName(), "NanumGothicBold");
    // The Korean font has no offset of its own, yet the one from the first text stays. The text is
    // centred, so its y is that offset and nothing else.
    EXPECT_EQ(box->getTextOffsetY(), -3);
    EXPECT_FLOAT_EQ(box->getTextLabel()->getPositionY(), -3);
}

TEST_F(TextBoxTest, TheBoxOriginIsItsCentre) {
    loom::RefPtr<TextBox> box = makeBox(200, 100, kArialStyle, 20, TEXT_TOP_LEFT);
    box->setPosition(500, 300);
    box->setText("abcde");  // 60 x 24
    EXPECT_EQ(box->getAnchorPoint(), loom::Vec2(0, 0));
    // The label's position is relative to the box, whose position marks the middle of the text
    // area although its anchor is (0, 0). The area thus spans 400 to 600 across and 250 to 350 up.
    // The top left text has its centre half its own size inside: 400 + 30 and 350 - 12.
    loom::Vec2 centre = box->convertToWorldSpace(box->getTextLabel()->getPosition());
    EXPECT_FLOAT_EQ(centre.x, 500 - 100 + 30);
    EXPECT_FLOAT_EQ(centre.y, 300 + 50 - 12);
}

TEST_F(TextBoxTest, AnIconStandsLeftOfTheText) {
    struct Case {
        const char* name;
        TextAlign align;
        int gap;
        // The gap narrows the text area either way. Only when it is remembered does it also
        // separate icon and text: with 10 remembered the centred text moves 20 + 5 = 25, otherwise
        // just 20, and the icon touches it.
        bool rememberGap;
        float shift;  // of the text, against the same box without an icon
        int keptGap;
    } cases[] = {
        {"centre, gap kept", TEXT_CENTER, 10, true, 25, 10},
        {"centre, gap only narrows", TEXT_CENTER, 10, false, 20, 0},
        {"left, gap kept", TEXT_MIDDLE_LEFT, 10, true, 50, 10},
        {"right, gap kept", TEXT_MIDDLE_RIGHT, 10, true, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A twin without an icon supplies the starting position, so the table needs only the
        // shift.
        loom::RefPtr<TextBox> plain = makeBox(200, 40, kArialStyle, 20, c.align);
        plain->setText("abcde");
        loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, c.align);
        loom::RefPtr<loom::Sprite> icon = makeIcon(40, 30);
        // The box places icons sideways only. The height is set by the caller and must survive
        // both addIcon and setText.
        icon->setPositionY(7);
        // The icon goes in before the text, so the text is laid out with the icon already counted.
        box->addIcon(icon.get(), c.gap, c.rememberGap);
        box->setText("abcde");

        EXPECT_EQ(box->getChildByTag(TextBox::kIconTag), icon.get());
        EXPECT_EQ(box->getBoxWidth(), 200 - 40 - c.gap);
        EXPECT_EQ(box->getBoxHeight(), 40);
        EXPECT_EQ(box->getIconGap(), c.keptGap);
        loom::Label* label = box->getTextLabel();
        EXPECT_FLOAT_EQ(label->getPositionX(), plain->getTextLabel()->getPositionX() + c.shift);
        // The label's position is its centre and its content size is unscaled, so the left edge is
        // half the scaled width away.
        float textLeft = label->getPositionX() - label->getContentSize().width * label->getScaleX() / 2;
        EXPECT_FLOAT_EQ(icon->getPositionX() + 20, textLeft - c.keptGap);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 7);  // the caller's
    }
}

TEST_F(TextBoxTest, AnIconNarrowsTheTextAreaAndMayRaiseIt) {
    loom::RefPtr<TextBox> box = makeBox(160, 20, kArialStyle, 20, TEXT_CENTER);
    // The temporary pointer is gone after this statement; from then on the icon lives on as a
    // child of the box.
    box->addIcon(makeIcon(40, 48).get(), 0, false);
    EXPECT_EQ(box->getBoxWidth(), 120);
    // The icon is taller than the box, so the text area grows from 20 to 48. The content size of
    // the box itself does not change.
    EXPECT_EQ(box->getBoxHeight(), 48);
    EXPECT_EQ(box->getContentSize(), Size2(160, 20));
    box->setText("abcdefghijklmnopqrst");  // 240 x 24: only the narrowed width binds
    EXPECT_FLOAT_EQ(box->getTextLabel()->getScaleX(), 0.5f);
}

// The drawer's inbox tab as it is built: the pack's style, text, icon and fonts.
TEST_F(TextBoxTest, ATabCaptionWithItsIconFromThePack) {
    struct Case {
        const char* language;
        const char* fontFile;
    } cases[] = {{"en", "fonts/BerlinSansFBDemi-Bold.ttf"}, {"ko", "fonts/NanumGothicBold.ttf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Both languages start from a fresh state. The search path must then be set before the
        // language, because the language files are found through it, and here everything comes
        // from the pack instead of the fixtures.
        loom::Director::reset();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        useLanguage(c.language);
        loom::RefPtr<TextBox> box = makeBox(170, 40, "popup_txt_004", 30, TEXT_CENTER);
        loom::RefPtr<loom::Sprite> icon = ImageManager::getSprite("images/navigate/icon_message.png");
        ASSERT_TRUE(icon);
        // The numbers below rest on this size: the text area is 170 - 40 - 5 = 125 wide.
        ASSERT_EQ(icon->getContentSize(), Size2(40, 40));
        box->addIcon(icon.get(), 5, true);
        box->setCode("common_button_inbox");

        loom::Label* label = box->getTextLabel();
        EXPECT_EQ(box->getText(), LanguageManager::getInstace()->getText("common_button_inbox"));
        EXPECT_EQ(label->getFontFile(), c.fontFile);
        EXPECT_FALSE(label->usesFallbackMetrics());
        EXPECT_EQ(box->getBoxWidth(), 125);
        // Width times scale may land just above the limit through float rounding, hence the small
        // slack.
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), 125.001f);
        EXPECT_LE(label->getContentSize().height * label->getScaleY(), 40.001f);
        float textLeft = label->getPositionX() - label->getContentSize().width * label->getScaleX() / 2;
        EXPECT_FLOAT_EQ(icon->getPositionX() + 20, textLeft - 5);
        // The shift of 20 + 2.5 is cut to 22, while the gap before the text, checked above, is
        // still the full 5.
        EXPECT_FLOAT_EQ(label->getPositionX(), 22);  // 40 / 2 + 5 / 2 in whole points
    }
}

TEST_F(TextBoxTest, AnIconShownElsewhereIsRefused) {
    loom::RefPtr<loom::Node> elsewhere = loom::Node::create();
    loom::RefPtr<loom::Sprite> icon = makeIcon(40, 30);
    // A node has one parent at a time, so the box must not take an icon that is already shown
    // somewhere else.
    elsewhere->addChild(icon.get());
    loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, TEXT_CENTER);
    std::string log;
    // The capture holds a pointer to a local string, so it is switched off before the checks, and
    // only the call to addIcon can write to it.
    loom::setLogCapture(&log);
    box->addIcon(icon.get(), 10, true);
    loom::setLogCapture(nullptr);
    EXPECT_EQ(log, "") << "the game writes nothing to the log but its start-up line";
    EXPECT_EQ(icon->getParent(), elsewhere.get());
    // A refusal leaves no trace: no child, no narrower text area and no gap, so a later text is
    // laid out as if no icon had been offered.
    EXPECT_EQ(box->getChildByTag(TextBox::kIconTag), nullptr);
    EXPECT_EQ(box->getBoxWidth(), 200);
    EXPECT_EQ(box->getIconGap(), 0);
}

TEST_F(TextBoxTest, StrokeSizeAndColourChangeTheLabel) {
    // The opacity is a percentage that becomes an alpha of 0 to 255, with fractions cut: 50 gives
    // 127 and 33 gives 84. Above 100 it stays at 255. The width is cut to whole points, so 2.9
    // gives 2, and an opacity of 0 still keeps the width.
    struct Case {
        float width;
        int opacity;
        float outline;
        uint8_t alpha;
    } cases[] = {
        {2, 50, 2, 127}, {2.9f, 100, 2, 255}, {4, 0, 4, 0}, {1, 33, 1, 84}, {3, 250, 3, 255},
    };
    loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, TEXT_CENTER);
    for (const Case& c : cases) {
        box->setStroke(Rgb8(1, 2, 3), c.width, c.opacity);
        EXPECT_EQ(box->getTextLabel()->getOutlineWidth(), c.outline) << c.width;
        EXPECT_EQ(box->getTextLabel()->getOutlineColor(), Rgba8(1, 2, 3, c.alpha)) << c.opacity;
    }

    box->setText("abc");
    // A new size reaches the existing label at once, without another setText, and keeps the font
    // file.
    box->setTextSize(40);
    EXPECT_EQ(box->getTextSize(), 40);
    EXPECT_FLOAT_EQ(box->getTextLabel()->getFontSize(), 40);
    EXPECT_EQ(box->getTextLabel()->getFontFile(), "fonts/arial.ttf");
    // Unlike the stroke, this colour carries its own alpha, which is passed on as it is and not as
    // a percentage.
    box->changeTextColor(Rgba8(9, 8, 7, 200));
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Rgba8(9, 8, 7, 200));
}

TEST_F(TextBoxTest, FadingTheBoxFadesItsTextAndIcon) {
    loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, TEXT_CENTER);
    loom::RefPtr<loom::Sprite> icon = makeIcon(20, 20);
    box->addIcon(icon.get(), 4, true);
    box->setOpacity(100);
    // The style's text colour is black, yet the label shows the colour of the box below. The tint
    // of a node is kept apart from the colour of its text and comes down from the parent.
    box->setColor(Rgb8(10, 20, 30));
    EXPECT_EQ(box->getTextLabel()->getDisplayedOpacity(), 100);
    EXPECT_EQ(icon->getDisplayedOpacity(), 100);
    EXPECT_EQ(box->getTextLabel()->getDisplayedColor(), Rgb8(10, 20, 30));
}

TEST_F(TextBoxTest, ACodeShowsItsTextOrTheKey) {
    // The lookup tries the current language, then English, then falls back to the key itself, so a
    // missing text is visible on screen and never blank.
    struct Case {
        const char* language;
        const char* key;
        const char* shown;
    } cases[] = {
        {"en", "item_txt_potion", "Potion"},
        {"ko", "item_txt_potion", "\xeb\xac\xbc\xec\x95\xbd"},
        {"ko", "only_in_english", "Only in English"},
        {"en", "no_such_key", "no_such_key"},
    };
    for (const Case& c : cases) {
        // The code is turned into text when it is set, so the language has to be chosen first.
        // Afterwards getText gives the text shown and not the key.
        useLanguage(c.language);
        loom::RefPtr<TextBox> box = makeBox(200, 40, kArialStyle, 20, TEXT_CENTER);
        box->setCode(c.key);
        EXPECT_EQ(box->getText(), c.shown) << c.key;
    }
}

}  // namespace
