#pragma once

#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

// Small helpers the pack tests share: reading files of the built pack and the tool data.
namespace packtest {

std::string packPath(const std::string& relative);
std::string dataPath(const std::string& relative);
std::string readFile(const std::string& path);
bool parseJson(const std::string& path, rapidjson::Document* document);
// Lines of a data file without comments and blanks.
std::vector<std::string> dataLines(const std::string& relative);
// Size of a PNG or JPEG file from its header; false when it is not a readable picture.
bool pictureSize(const std::string& path, int* width, int* height);

// Text keys and style names used in string literals of C++ sources under a folder.
struct SourceLiterals {
    std::set<std::string> textKeys;
    std::set<std::string> styleNames;
};
SourceLiterals scanSources(const std::string& folder);

}  // namespace packtest
