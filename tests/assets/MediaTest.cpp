/*
 * Checks the fonts, sounds and particle files of the built pack against the tool data and the
 * tables here. The font and sound lists come from tab-separated data files whose first column is a
 * path inside the pack. Each font is opened with FreeType and handed to missingGlyphs, which walks
 * the language files it must draw and returns the gaps as text, so an empty result is a pass and a
 * failure names the code points. The particle test reads each plist into a map of key to value
 * element before it looks at types and ranges.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <sstream>

#include "PackTestSupport.h"
#include "lib/FontRenderer.h"
#include "lib/SubjectCatalogue.h"

namespace {

class PackFonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
    // Also releases a face that is still open when a failed ASSERT leaves a test early, because
    // FreeType destroys a library's faces together with the library.
    void TearDown() override { FT_Done_FreeType(library_); }
    FT_Library library_ = nullptr;
};

// Every character of a language file's texts has a glyph in the font that draws them. Each
// file names every language in that language's own script, but only the current language's
// name is ever shown (the language list shows flags), so the other names are skipped.
std::string missingGlyphs(FT_Face face, const std::string& code) {
    rapidjson::Document texts;
    const std::string file = "fonts/" + code + ".json";
    if (!packtest::parseJson(packtest::packPath(file), &texts)) return "unreadable " + file;
    std::string missing;
    for (auto it = texts.MemberBegin(); it != texts.MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        // "common_txt_" is 11 characters, so a key of 13 ends in a two-letter code. For the file
        // "de", common_txt_fr is skipped and common_txt_de is checked.
        if (key.size() == 13 && key.rfind("common_txt_", 0) == 0 && key.substr(11) != code) continue;
        // Inside this loop code is a Unicode code point and hides the language code of the
        // parameter.
        for (uint32_t code : gkt::decodeUtf8(it->value.GetString())) {
            // Glyph index 0 is FreeType's answer for a character the font does not map. Spaces and
            // control characters such as line breaks are left out, as they need no drawing.
            if (code > ' ' && FT_Get_Char_Index(face, code) == 0) {
                char name[16];
                std::snprintf(name, sizeof name, " U+%04X", code);
                missing += name;
            }
        }
    }
    return missing;
}

TEST_F(PackFonts, EveryFontOpensAsOneFaceAndDrawsItsTexts) {
    // The language each font must draw: the Latin fonts every Western text.
    const std::map<std::string, std::vector<std::string>> drawn = {
        {"fonts/luckiest-guy.regular.ttf", {"en", "de", "fr", "es", "pt"}},
        {"fonts/BerlinSansFBDemi-Bold.ttf", {"en", "de", "fr", "es", "pt"}},
        {"fonts/arial.ttf", {"en", "de", "fr", "es", "pt"}},
        {"fonts/NanumGothicBold.ttf", {"kr"}},
        {"fonts/mplus-1p-bold.ttf", {"ja"}},
        {"fonts/NotoSansCJKsc-Bold.otf", {"zh"}}};
    const auto lines = packtest::dataLines("fonts.tsv");
    // Together with the lookup in the loop, this makes a font listed in only one of the two places
    // fail, as long as no line is repeated. A new font therefore needs a line in fonts.tsv and an
    // entry above.
    ASSERT_EQ(lines.size(), drawn.size());
    for (const auto& line : lines) {
        const std::string path = gkt::splitTabs(line)[0];
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library_, packtest::packPath(path).c_str(), 0, &face), 0) << path;
        EXPECT_EQ(face->num_faces, 1) << path;
        // Must come before drawn.at(path), which throws for a path that is not in the table.
        ASSERT_TRUE(drawn.count(path)) << path;
        for (const auto& code : drawn.at(path))
            EXPECT_EQ(missingGlyphs(face, code), "") << path << " for " << code;
        FT_Done_Face(face);
    }
}

TEST_F(PackFonts, ChineseFontIsTheSimplifiedFace) {
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library_, packtest::packPath("fonts/NotoSansCJKsc-Bold.otf").c_str(), 0, &face), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test and whatever
    // follows the prefix in the family name is accepted.
    EXPECT_EQ(std::string(face->family_name).rfind("Noto Sans CJK SC", 0), 0u) << face->family_name;
    FT_Done_Face(face);
}

TEST(PackSounds, EverySoundIsAnMp3Tone) {
    const auto lines = packtest::dataLines("sounds.tsv");
    // The count is exact, so adding or removing a sound means changing this number too.
    ASSERT_EQ(lines.size(), 15u);
    for (const auto& line : lines) {
        const std::string path = gkt::splitTabs(line)[0];
        const std::string bytes = packtest::readFile(packtest::packPath(path));
        ASSERT_GT(bytes.size(), 200u) << path;
        // MPEG audio frame sync: eleven set bits.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << path;
        // The mask keeps the top three bits, which with the eight of the first byte make eleven:
        // 0xFB passes, as 0xFB & 0xE0 is 0xE0. A file that opens with an ID3 tag fails already on
        // its first byte, 'I'.
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xE0, 0xE0) << path;
    }
}

// A key that a particle plist must hold, with the name of the XML element that must carry its
// value.
struct ParticleKey {
    const char* key;
    const char* element;
};

const ParticleKey kParticleKeys[] = {
    {"duration", "real"},         {"maxParticles", "integer"},     {"emissionRate", "real"},
    {"lifespan", "real"},         {"lifespanVariance", "real"},    {"angle", "real"},
    {"angleVariance", "real"},    {"speed", "real"},               {"speedVariance", "real"},
    {"gravityX", "real"},         {"gravityY", "real"},            {"startSize", "real"},
    {"startSizeVariance", "real"}, {"endSize", "real"},            {"startColor", "string"},
    {"endColor", "string"},       {"sourceVarianceX", "real"},     {"sourceVarianceY", "real"}};

TEST(PackParticles, BothBurstsUseTheEngineFormat) {
    for (const char* path : {"particle/particle_texture_001.plist", "particle/particle_texture_002.plist"}) {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(packtest::packPath(path).c_str()), tinyxml2::XML_SUCCESS) << path;
        const auto* dict = document.FirstChildElement("plist") ? document.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
        ASSERT_NE(dict, nullptr) << path;
        std::map<std::string, const tinyxml2::XMLElement*> values;
        // A plist dict is a flat run of key and value siblings, so each key is paired with the
        // element right after it. A last key without a value maps to null, which the ASSERT below
        // catches.
        for (const auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key"))
            values[key->GetText() ? key->GetText() : ""] = key->NextSiblingElement();
        for (const auto& expected : kParticleKeys) {
            ASSERT_TRUE(values.count(expected.key) && values[expected.key]) << path << " " << expected.key;
            EXPECT_STREQ(values[expected.key]->Name(), expected.element) << path << " " << expected.key;
        }
        for (const char* colour : {"startColor", "endColor"}) {
            std::istringstream channels(values[colour]->GetText());
            float value = 0;
            int count = 0;
            // Reading stops at the first token that is not a number, so "1 1 1 0.5" counts four
            // channels but "1, 1, 1, 0.5" only one.
            while (channels >> value) {
                EXPECT_GE(value, 0.0f) << path;
                EXPECT_LE(value, 1.0f) << path;
                ++count;
            }
            EXPECT_EQ(count, 4) << path << " " << colour;
        }
        EXPECT_GT(values["maxParticles"]->IntText(), 0) << path;
        ASSERT_TRUE(values.count("textureFile")) << path;
        int width = 0, height = 0;
        EXPECT_TRUE(packtest::pictureSize(packtest::packPath(values["textureFile"]->GetText()), &width, &height))
            << path << " names a texture the pack lacks";
    }
}

}  // namespace
