/*
 * Compares the text keys and style names written in the game's sources with those in the built
 * pack. scanSources collects the names and missingFromPack looks each one up, keys in every
 * language file and styles in fontstyle.json. The other tests try the scanner on a small made-up
 * source folder and on a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PackTestSupport.h"

namespace {

const char* const kLanguageFiles[] = {"en", "de", "fr", "es", "pt", "kr", "ja", "zh"};

// Keys and styles used by the code but missing from the pack, as "file: name" lines.
std::vector<std::string> missingFromPack(const packtest::SourceLiterals& used) {
    std::vector<std::string> missing;
    for (const char* code : kLanguageFiles) {
        rapidjson::Document texts;
        packtest::parseJson(packtest::packPath(std::string("fonts/") + code + ".json"), &texts);
        for (const auto& key : used.textKeys)
            if (!texts.IsObject() || !texts.HasMember(key.c_str())) missing.push_back(std::string(code) + ": " + key);
    }
    rapidjson::Document styles;
    packtest::parseJson(packtest::packPath("fonts/fontstyle.json"), &styles);
    for (const auto& style : used.styleNames)
        if (!styles.IsObject() || !styles.HasMember(style.c_str())) missing.push_back("fontstyle: " + style);
    return missing;
}

// Later code adds keys; this keeps the language files and styles in step with it.
TEST(SourceKeys, GameSourcesUseOnlyKeysAndStylesOfThePack) {
    const auto used = packtest::scanSources(GK_SOURCE_DIR);
    const auto missing = missingFromPack(used);
    std::string report;
    for (const auto& line : missing) report += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << "missing from the pack:" << report;
}

TEST(SourceKeys, ScannerFindsKeysAndStylesInLiterals) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("gk_source_keys_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "stage");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scan reads it.
    std::ofstream(dir / "stage" / "Sample.cpp")
        << "auto title = text(\"popup_title_pause\");\n"
        << "auto box = TextBox::create(10, 10, \"popup_txt_003\", 20);\n"
        << "auto broken = text(\"popup_msg_never_written\");\n"
        << "auto format = \"episode_title_%03d\"; // formats are expanded by the code, not scanned\n"
        << "auto escaped = \"say \\\"common_txt_gold\\\"\";\n";
    std::ofstream(dir / "stage" / "notes.txt") << "\"popup_msg_not_code\"\n";
    const auto used = packtest::scanSources(dir.string());
    std::filesystem::remove_all(dir);
    // The format is left out because '%' is not allowed in a key, and the quoted common_txt_gold
    // because it is only part of a longer literal.
    EXPECT_EQ(used.textKeys, (std::set<std::string>{"popup_title_pause", "popup_msg_never_written"}));
    EXPECT_EQ(used.styleNames, (std::set<std::string>{"popup_txt_003"}));
    const auto missing = missingFromPack(used);
    // One line per language file for popup_msg_never_written. The count also relies on the real
    // pack holding popup_title_pause and the style popup_txt_003.
    EXPECT_EQ(missing.size(), 8u) << "the unknown key is missing from all eight files";
}

TEST(SourceKeys, MissingSourceFolderScansNothing) {
    const auto used = packtest::scanSources("/nonexistent/glimmerknot/src");
    EXPECT_TRUE(used.textKeys.empty());
    EXPECT_TRUE(used.styleNames.empty());
}

}  // namespace
