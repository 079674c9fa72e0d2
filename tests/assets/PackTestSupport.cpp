/*
 * Gives the pack tests their file access: paths into the pack and the tool data, whole-file
 * reading, JSON parsing, picture sizes and a scan of C++ sources for text keys. Everything takes
 * its input by path and keeps no state between calls. Failures come back as empty or false
 * results, so the calling test has to assert on them.
 */
#include "PackTestSupport.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace packtest {

std::string packPath(const std::string& relative) { return std::string(GK_ASSETS_DIR) + "/" + relative; }
std::string dataPath(const std::string& relative) { return std::string(GK_TOOLS_DATA_DIR) + "/" + relative; }

// A file that cannot be opened gives an empty string, the same as an empty file; parseJson counts
// both as failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool parseJson(const std::string& path, rapidjson::Document* document) {
    const std::string text = readFile(path);
    document->Parse(text.c_str(), text.size());
    return !text.empty() && !document->HasParseError();
}

std::vector<std::string> dataLines(const std::string& relative) {
    std::vector<std::string> lines;
    std::ifstream in(dataPath(relative));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

bool pictureSize(const std::string& path, int* width, int* height) {
    int channels = 0;
    return stbi_info(path.c_str(), width, height, &channels) != 0;
}

SourceLiterals scanSources(const std::string& folder) {
    SourceLiterals found;
    std::error_code error;
    // The error_code overload reports a missing folder as false instead of throwing, so the result
    // is simply empty.
    if (!std::filesystem::is_directory(folder, error)) return found;
    // An escaped quote is consumed as part of the literal and does not end it; group 1 is the text
    // between the outer quotes.
    static const std::regex literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    static const std::regex style("^(common_txt|popup_txt|popup_title|stage_txt)_[0-9]{3}$");
    static const std::regex key(
        "^(common_button|common_txt|popup_title|popup_msg|popup_txt|item_txt|shop_title|tutorial_txt|posting_msg|"
        "posting_title|episode_title)_[A-Za-z0-9_]+$");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".hpp")) continue;
        const std::string text = readFile(entry.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            const std::string value = (*it)[1];
            // Styles are tried first because popup_txt_003 fits both patterns; a literal lands in
            // one set only.
            if (std::regex_match(value, style)) {
                found.styleNames.insert(value);
            } else if (std::regex_match(value, key)) {
                found.textKeys.insert(value);
            }
        }
    }
    return found;
}

}  // namespace packtest
