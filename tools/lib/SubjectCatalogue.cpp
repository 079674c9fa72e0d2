/*
 * Reads the subjects, their pixel art and the stage sizes from text files and answers lookups on
 * them. Loading takes the three files in turn and checks references between them last, when all
 * names are known. Lookups then scan in file order or search by key, and report a miss with null,
 * 0 or an empty value instead of an error. Artwork is produced on request from a subject's source
 * text, either from drawn rows or from a font symbol.
 */
#include "SubjectCatalogue.h"

#include <fstream>
#include <sstream>

#include "PictureGrid.h"

namespace gkt {

// Empty fields between tabs are kept, but nothing follows a final tab: "a", tab, "b", tab gives
// two fields. An empty line gives none.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

namespace {
bool isBlankOrComment(const std::string& line) {
    // '#' counts only in the first column. The '\r' in the set makes an empty line with a Windows
    // ending blank too.
    return line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos;
}
}  // namespace

bool readTableRows(const std::string& file,
                   const std::function<bool(const std::vector<std::string>& fields, const std::string& where,
                                            std::string* error)>& row,
                   std::string* error) {
    std::ifstream in(file);
    if (!in) return *error = "cannot read " + file, false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted as well, so the position handed to `row` matches the file.
        ++lineNumber;
        if (isBlankOrComment(line)) continue;
        // The first row that returns false ends the reading, and `row` itself must set the error
        // text.
        if (!row(splitTabs(line), file + ":" + std::to_string(lineNumber) + ": ", error)) return false;
    }
    return true;
}

// Adds to what the catalogue already holds. On failure, entries read up to that point stay in
// place.
bool SubjectCatalogue::load(const std::string& subjectsFile, const std::string& pixelArtFile,
                            const std::string& sizesFile, std::string* error) {
    std::ifstream subjects(subjectsFile);
    if (!subjects) return *error = "cannot read " + subjectsFile, false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(subjects, line)) {
        ++lineNumber;
        if (isBlankOrComment(line)) continue;
        const auto fields = splitTabs(line);
        // Four leading fields and eight words. A row that ends in a tab because its last word is
        // empty splits into 11 and is refused.
        if (fields.size() != 12) {
            *error = subjectsFile + ":" + std::to_string(lineNumber) + ": expected 12 tab-separated fields";
            return false;
        }
        Subject subject;
        subject.id = fields[0];
        subject.source = fields[1];
        subject.minSide = std::stoi(fields[2]);
        subject.maxSide = std::stoi(fields[3]);
        for (size_t i = 0; i < 8; ++i) subject.words[i] = fields[4 + i];
        subjects_.push_back(subject);
    }

    // Pixel art: a line "= name" starts a picture, the rows follow.
    std::ifstream art(pixelArtFile);
    if (!art) return *error = "cannot read " + pixelArtFile, false;
    std::string current;
    while (std::getline(art, line)) {
        // A leftover '\r' would otherwise become part of the picture name or an extra column in a
        // row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("= ", 0) == 0) {
            current = line.substr(2);
            // Creates the entry at once, so a picture without rows is still found by name.
            art_[current];
        } else if (!current.empty() && !line.empty() && line[0] != ';') {
            art_[current].push_back(line);
        }
    }

    std::ifstream sizes(sizesFile);
    if (!sizes) return *error = "cannot read " + sizesFile, false;
    while (std::getline(sizes, line)) {
        if (isBlankOrComment(line)) continue;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "size") {
            // First stage, last stage and side, with both stages included.
            std::array<int, 3> row{};
            if (!(in >> row[0] >> row[1] >> row[2])) return *error = "bad size line: " + line, false;
            sizes_.push_back(row);
        } else if (kind == "fix") {
            int stage = 0;
            std::string id;
            if (!(in >> stage >> id)) return *error = "bad fix line: " + line, false;
            // A later line for the same stage replaces the earlier one.
            fixed_[stage] = id;
        } else {
            return *error = "unknown line in " + sizesFile + ": " + line, false;
        }
    }
    // Waits until everything is read, so that a missing name is reported here and not during stage
    // building.
    for (const auto& [stage, id] : fixed_)
        if (!find(id)) return *error = "stage " + std::to_string(stage) + " is fixed to unknown " + id, false;
    for (const auto& subject : subjects_) {
        if (subject.source.rfind("art:", 0) == 0 && !artRows(subject.source.substr(4))) {
            *error = "subject " + subject.id + " names missing pixel art";
            return false;
        }
    }
    return true;
}

// The pointer refers into the subject list, so loading more subjects can invalidate it.
const Subject* SubjectCatalogue::find(const std::string& id) const {
    for (const auto& subject : subjects_)
        if (subject.id == id) return &subject;
    return nullptr;
}

int SubjectCatalogue::sideOfStage(int stage) const {
    // The first matching row wins where ranges overlap. A stage outside all of them gets 0, which
    // the stage builder skips.
    for (const auto& row : sizes_)
        if (stage >= row[0] && stage <= row[1]) return row[2];
    return 0;
}

// An empty text means the stage is free to take any subject that fits.
std::string SubjectCatalogue::fixedSubject(int stage) const {
    auto it = fixed_.find(stage);
    return it == fixed_.end() ? std::string() : it->second;
}

const std::vector<std::string>* SubjectCatalogue::artRows(const std::string& name) const {
    auto it = art_.find(name);
    return it == art_.end() ? nullptr : &it->second;
}

Coverage SubjectCatalogue::artwork(const Subject& subject, const FontRenderer& symbols) const {
    if (subject.source.rfind("art:", 0) == 0) {
        const auto* rows = artRows(subject.source.substr(4));
        return rows ? PictureGrid::fromArtRows(*rows) : Coverage{};
    }
    if (subject.source.rfind("U+", 0) == 0) {
        // The digits after "U+" are read as hexadecimal, so "U+2665" becomes 9829.
        const uint32_t codepoint = static_cast<uint32_t>(std::stoul(subject.source.substr(2), nullptr, 16));
        return symbols.glyph(codepoint, 320);
    }
    // A source with neither prefix gives empty coverage; loading does not reject it.
    return Coverage{};
}

}  // namespace gkt
