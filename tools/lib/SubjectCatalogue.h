#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FontRenderer.h"

namespace gkt {

// The eight answer languages, in the order of the stage catalogue's members.
inline const std::array<const char*, 8> kAnswerLanguages = {"en", "de", "fr", "es", "kr", "pt", "ja", "zh"};

// One thing a stage picture can show and its name in every language.
struct Subject {
    std::string id;
    std::string source;  // "U+XXXX" for a glyph of the symbol font, "art:NAME" for pixel art
    int minSide = 10;
    int maxSide = 40;
    std::array<std::string, 8> words;
};

// The subjects, the pixel art and the stage sizes read from the tool's data files, and the
// artwork of each subject.
class SubjectCatalogue {
public:
    bool load(const std::string& subjectsFile, const std::string& pixelArtFile, const std::string& sizesFile,
              std::string* error);

    const std::vector<Subject>& subjects() const { return subjects_; }
    const Subject* find(const std::string& id) const;
    int sideOfStage(int stage) const;
    // The subject a stage must show (the first stages teach with fixed pictures), or "".
    std::string fixedSubject(int stage) const;
    const std::vector<std::string>* artRows(const std::string& name) const;

    // Artwork coverage of a subject, rendered with the symbol font for glyph subjects.
    Coverage artwork(const Subject& subject, const FontRenderer& symbols) const;

private:
    std::vector<Subject> subjects_;
    std::map<std::string, std::vector<std::string>> art_;
    std::vector<std::array<int, 3>> sizes_;  // first stage, last stage, side
    std::map<int, std::string> fixed_;
};

std::vector<std::string> splitTabs(const std::string& line);

// Calls `row` with the tab-separated fields of every line of a data table that is neither blank
// nor a "#" comment, and "FILE:LINE: " for its messages; stops at the first row it refuses.
// False with the reason when the file cannot be read or a row was refused.
bool readTableRows(const std::string& file,
                   const std::function<bool(const std::vector<std::string>& fields, const std::string& where,
                                            std::string* error)>& row,
                   std::string* error);

}  // namespace gkt
