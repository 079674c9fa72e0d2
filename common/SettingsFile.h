#pragma once

#include <string>
#include <vector>

// The settings file the desktop host and the game server share ("glimmerknot.conf"): "key = value"
// lines, "#" starting a comment line, an optional UTF-8 byte order mark. Problems name the line,
// never its text, which may be a secret pasted without its key.
class SettingsFile {
public:
    struct Entry {
        int line = 0;
        std::string key;
        std::string value;
    };

    static std::vector<Entry> parse(const std::string& text, std::vector<std::string>* problems);
    // False when the file cannot be read.
    static bool read(const std::string& path, std::string& text);
};
