/*
 * Reads a settings file into one string and, as a separate step, splits such a string into
 * numbered key and value entries. A bad line is skipped and parsing goes on; repeated keys are
 * handed on in file order, leaving the choice between them to the caller.
 */
#include "common/SettingsFile.h"

#include <fstream>
#include <sstream>

namespace {

std::string trimmed(const std::string& text) {
    // The carriage return counts as blank because getline leaves it on lines that end in CR LF.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<SettingsFile::Entry> SettingsFile::parse(const std::string& text, std::vector<std::string>* problems) {
    // Editors on some systems start a UTF-8 file with a byte order mark.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.rfind(byteOrderMark, 0) == 0 ? text.substr(byteOrderMark.size()) : text);
    std::vector<Entry> entries;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        // Only the first equals sign splits, so "a = b=c" gives the value "b=c"; "= b" gives an
        // empty key, which is not reported here.
        size_t equals = content.find('=');
        if (equals == std::string::npos) {
            if (problems) problems->push_back("line " + std::to_string(number) + ": no \"key = value\"");
            continue;
        }
        entries.push_back({number, trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1))});
    }
    return entries;
}

bool SettingsFile::read(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::stringstream contents;
    contents << file.rdbuf();
    // An empty file gives an empty text and still counts as read.
    text = contents.str();
    return true;
}
