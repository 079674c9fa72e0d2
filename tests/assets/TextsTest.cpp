/*
 * Checks the language files and font styles of the pack against the key and style lists in the
 * tool data. textKeys reads the wanted keys and which of them are formats, and conversions finds
 * the printf placeholders in a text, so that a translation cannot break the call that fills it in.
 * The tests parse the files afresh each time and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>

#include "PackTestSupport.h"

namespace {

const char* const kLanguageFiles[] = {"en", "de", "fr", "es", "pt", "kr", "ja", "zh"};

struct KeyEntry {
    std::string key;
    bool format;
};

std::vector<KeyEntry> textKeys() {
    std::vector<KeyEntry> keys;
    for (const auto& line : packtest::dataLines("text_keys.txt")) {
        const size_t tab = line.find('\t');
        // A line is a key alone or a key, a tab and the word "format". Without a tab, find gives
        // npos and substr takes the whole line as the key.
        keys.push_back({line.substr(0, tab), tab != std::string::npos && line.substr(tab + 1) == "format"});
    }
    return keys;
}

// printf conversions in a text, "%%" not counted.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> found;
    // The pattern matches "%%" as a unit so that the second sign cannot start a conversion: "%%s"
    // gives nothing. A space counts as a flag, so "50% de" does give "% d"; a plain percent sign
    // before a word has to be avoided in the texts.
    static const std::regex conversion("%[-+ #0]*[0-9*]*(\\.[0-9*]+)?[a-zA-Z%]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
        if (it->str() != "%%") found.push_back(it->str());
    return found;
}

TEST(PackTexts, EveryLanguageFileParsesAsTextsOnly) {
    for (const char* code : kLanguageFiles) {
        rapidjson::Document texts;
        ASSERT_TRUE(packtest::parseJson(packtest::packPath(std::string("fonts/") + code + ".json"), &texts)) << code;
        ASSERT_TRUE(texts.IsObject()) << code;
        for (auto it = texts.MemberBegin(); it != texts.MemberEnd(); ++it)
            EXPECT_TRUE(it->value.IsString() && it->value.GetStringLength() > 0) << code << " " << it->name.GetString();
    }
}

TEST(PackTexts, EveryKeyIsInEveryLanguage) {
    const auto keys = textKeys();
    ASSERT_GT(keys.size(), 170u);
    for (const char* code : kLanguageFiles) {
        rapidjson::Document texts;
        ASSERT_TRUE(packtest::parseJson(packtest::packPath(std::string("fonts/") + code + ".json"), &texts));
        for (const auto& entry : keys)
            EXPECT_TRUE(texts.HasMember(entry.key.c_str()) && texts[entry.key.c_str()].IsString())
                << code << " lacks " << entry.key;
        // Since each wanted key was just looked up, an equal count means there are no others,
        // provided the list has no duplicates.
        EXPECT_EQ(texts.MemberCount(), keys.size()) << code << " holds keys the screens never ask for";
    }
}

TEST(PackTexts, FormatsHoldExactlyOneTextPlaceholder) {
    const auto keys = textKeys();
    for (const char* code : kLanguageFiles) {
        rapidjson::Document texts;
        ASSERT_TRUE(packtest::parseJson(packtest::packPath(std::string("fonts/") + code + ".json"), &texts));
        for (const auto& entry : keys) {
            // EveryKeyIsInEveryLanguage already reports an absent key, and looking it up below
            // would break RapidJSON's rule that the member exists.
            if (!texts.HasMember(entry.key.c_str())) continue;
            const auto found = conversions(texts[entry.key.c_str()].GetString());
            if (entry.format) {
                // ASSERT rather than EXPECT, because the next line reads found[0].
                ASSERT_EQ(found.size(), 1u) << code << " " << entry.key;
                EXPECT_EQ(found[0], "%s") << code << " " << entry.key;
            } else {
                EXPECT_TRUE(found.empty()) << code << " " << entry.key << " is no format";
            }
        }
    }
}

TEST(PackTexts, LoadingTextEndsInThreeDots) {
    // The loading overlay cycles the last two bytes of this text.
    for (const char* code : kLanguageFiles) {
        rapidjson::Document texts;
        ASSERT_TRUE(packtest::parseJson(packtest::packPath(std::string("fonts/") + code + ".json"), &texts));
        const std::string loading = texts["common_txt_loading"].GetString();
        // Three dots and at least one byte before them, which also keeps the substr below from
        // starting before the text.
        ASSERT_GE(loading.size(), 4u);
        // The dots must be three ASCII characters. The single ellipsis character is also three
        // bytes in UTF-8 but fails here, and changing its last two bytes would split it.
        EXPECT_EQ(loading.substr(loading.size() - 3), "...") << code;
    }
}

TEST(PackTexts, EpisodeTitlesCoverAllEpisodes) {
    rapidjson::Document texts;
    // English alone is enough, as EveryKeyIsInEveryLanguage holds all the language files to one
    // key list.
    ASSERT_TRUE(packtest::parseJson(packtest::packPath("fonts/en.json"), &texts));
    for (int episode = 1; episode <= 36; ++episode) {
        char key[32];
        // The number is padded to three digits, so episode 7 asks for episode_title_007.
        std::snprintf(key, sizeof key, "episode_title_%03d", episode);
        EXPECT_TRUE(texts.HasMember(key)) << key;
    }
}

// Accepts '#' and six hex digits in either case: "#FFcc00" passes, while "#FC0" fails on its
// length. The length is tested before any character is read.
bool isColour(const rapidjson::Value& value) {
    if (!value.IsString() || value.GetStringLength() != 7 || value.GetString()[0] != '#') return false;
    for (int i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value.GetString()[i]))) return false;
    return true;
}

TEST(PackStyles, EveryStyleNameHasAWholeStyle) {
    rapidjson::Document styles;
    ASSERT_TRUE(packtest::parseJson(packtest::packPath("fonts/fontstyle.json"), &styles));
    const auto names = packtest::dataLines("font_styles.txt");
    ASSERT_GE(names.size(), 30u);
    for (const auto& name : names) {
        ASSERT_TRUE(styles.HasMember(name.c_str()) && styles[name.c_str()].IsObject()) << name;
        const auto& style = styles[name.c_str()];
        ASSERT_TRUE(style.HasMember("fontname") && style["fontname"].IsString()) << name;
        const std::string font = style["fontname"].GetString();
        // A font name outside this pair fails, so a style with a new font needs the name added
        // here.
        EXPECT_TRUE(font == "Luckiest Guy" || font == "Changa One") << name << " uses " << font;
        ASSERT_TRUE(style.HasMember("fontsize") && style["fontsize"].IsNumber()) << name;
        EXPECT_GT(style["fontsize"].GetDouble(), 10) << name;
        ASSERT_TRUE(style.HasMember("fontcolor") && isColour(style["fontcolor"])) << name;
        // Outline and shadow are optional, so their members are checked only where a style has
        // them.
        for (const char* colour : {"strokecolor", "shadowcolor"}) {
            if (style.HasMember(colour)) {
                EXPECT_TRUE(isColour(style[colour])) << name << " " << colour;
            }
        }
        for (const char* number : {"strokesize", "shadowsize", "shadowdistance"}) {
            if (style.HasMember(number)) {
                EXPECT_TRUE(style[number].IsNumber()) << name << " " << number;
            }
        }
        // An outline of size 0 draws nothing and may go without a colour; a wider one must name
        // it.
        if (style.HasMember("strokesize") && style["strokesize"].GetDouble() > 0) {
            EXPECT_TRUE(style.HasMember("strokecolor")) << name << " has an outline without a colour";
        }
    }
}

}  // namespace
