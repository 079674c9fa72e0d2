/*
 * Loads the list of pictures by handing a row parser to the shared table reader. The parser fills
 * the four common fields, then reads further ones depending on the kind, and a row it rejects
 * carries a message prefixed with its position. The short name helper works on the path text
 * alone.
 */
#include "PictureList.h"

#include <fstream>
#include <sstream>

#include "SubjectCatalogue.h"

namespace gkt {

// Without a slash, npos + 1 wraps to 0 and the whole path is kept; without a dot, substr runs to
// the end.
std::string shortName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

namespace {
// One row of the list: path, width, height, kind and the kind's details.
bool readEntry(const std::vector<std::string>& fields, const std::string& where, std::string* error,
               PictureEntry* entry) {
    // The comma operator stores the message first and then makes the return value false.
    if (fields.size() < 4) return *error = where + "expected path, width, height, kind", false;
    entry->path = fields[0];
    entry->width = std::stoi(fields[1]);
    entry->height = std::stoi(fields[2]);
    entry->kind = fields[3];
    if (entry->kind == "sheet") {
        if (fields.size() < 6) return *error = where + "a sheet needs its frame size", false;
        entry->frameWidth = std::stoi(fields[4]);
        entry->frameHeight = std::stoi(fields[5]);
    } else if (entry->kind == "nine") {
        if (fields.size() < 5) return *error = where + "a nine-slice needs its centre rectangles", false;
        std::istringstream rects(fields[4]);
        std::string rect;
        // A semicolon separates rectangles and commas their numbers: "4,4,8,8;20,4,8,8" gives two
        // entries.
        while (std::getline(rects, rect, ';')) {
            std::array<int, 4> r{};
            if (std::sscanf(rect.c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]) != 4)
                return *error = where + "bad centre rectangle " + rect, false;
            entry->centreRects.push_back(r);
        }
    } else if (entry->kind == "piece") {
        if (fields.size() < 5) return *error = where + "piece art needs its cell size", false;
        entry->pieceCell = std::stoi(fields[4]);
    } else if (entry->kind != "label" && entry->kind != "jigsaw" && entry->kind != "particle") {
        return *error = where + "unknown kind " + entry->kind, false;
    }
    return true;
}
}  // namespace

bool loadPictureList(const std::string& file, std::vector<PictureEntry>* out, std::string* error) {
    return readTableRows(
        file,
        [out](const std::vector<std::string>& fields, const std::string& where, std::string* failure) {
            // A fresh entry for each row keeps one row's rectangles out of the next, and it joins
            // the list only once fully parsed.
            PictureEntry entry;
            if (!readEntry(fields, where, failure, &entry)) return false;
            out->push_back(entry);
            return true;
        },
        error);
}

}  // namespace gkt
