// Puts a Debian font into the pack under the name the game asks for. A font collection
// (.ttc) is cut down to the one face whose family name starts with --face, so the game opens
// exactly that face. Usage:
//   gk_fontinstall --src FILE --out FILE [--face FAMILY]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/Bitmap.h"
#include "lib/CommandLine.h"

namespace {

// Font files store numbers with the high byte first, whatever the machine uses. These helpers do
// no bounds check, so the caller must have checked the size.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// The face of a collection as a standalone font file: its table directory, then its tables.
bool extractFace(const std::vector<uint8_t>& collection, uint32_t faceIndex, std::vector<uint8_t>* out) {
    // A collection starts with the tag "ttcf", a version and the face count at byte 8, then one
    // 4-byte directory offset per face from byte 12 on.
    if (collection.size() < 12 || std::memcmp(collection.data(), "ttcf", 4) != 0) return false;
    if (faceIndex >= read32(collection, 8) || collection.size() < 12 + 4 * (faceIndex + 1)) return false;
    const size_t directory = read32(collection, 12 + 4 * faceIndex);
    if (directory + 12 > collection.size()) return false;
    const uint16_t tableCount = read16(collection, directory + 4);
    // The directory has 12 bytes of header and 16 per table, so 10 tables take 172 bytes.
    const size_t headerSize = 12 + 16 * size_t(tableCount);
    if (directory + headerSize > collection.size()) return false;
    // The records are copied as they are, still with offsets into the collection; the loop
    // replaces each offset once the table's new place is known.
    out->assign(collection.begin() + directory, collection.begin() + directory + headerSize);
    for (uint16_t t = 0; t < tableCount; ++t) {
        const size_t record = 12 + 16 * size_t(t);
        const uint32_t offset = read32(*out, record + 8), length = read32(*out, record + 12);
        // Added as size_t, so two large 32-bit values do not wrap on a 64-bit build and slip past
        // the check.
        if (size_t(offset) + length > collection.size()) return false;
        while (out->size() % 4) out->push_back(0);
        // Must come before the insert: the padded size at this moment is where the table will
        // start. The length field stays as it was and leaves out the padding.
        put32(*out, record + 8, uint32_t(out->size()));
        out->insert(out->end(), collection.begin() + offset, collection.begin() + offset + length);
    }
    while (out->size() % 4) out->push_back(0);
    return true;
}

// Returns the index of the first face whose family name starts with the given text, or -1 when
// none matches or the file does not open as a font.
long findFace(const std::string& path, const std::string& family) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return -1;
    long found = -1;
    FT_Face face;
    // Index -1 asks FreeType only whether it knows the format and how many faces there are; that
    // face is released before real ones are opened.
    if (FT_New_Face(library, path.c_str(), -1, &face) == 0) {
        const long count = face->num_faces;
        FT_Done_Face(face);
        for (long i = 0; i < count && found < 0; ++i) {
            // A face that does not open is skipped, so it does not hide a later match.
            if (FT_New_Face(library, path.c_str(), i, &face) != 0) continue;
            if (face->family_name && std::string(face->family_name).rfind(family, 0) == 0) found = i;
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
    return found;
}

}  // namespace

// Exit code 2 means wrong arguments, 1 a failure to read, find the face or write.
int main(int argc, char** argv) {
    const char* src = gkt::argument(argc, argv, "--src");
    const char* out = gkt::argument(argc, argv, "--out");
    const char* family = gkt::argument(argc, argv, "--face");
    if (!src || !out) {
        std::fprintf(stderr, "usage: %s --src FILE --out FILE [--face FAMILY]\n", argv[0]);
        return 2;
    }
    std::ifstream in(src, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "gk_fontinstall: cannot read %s (is its Debian package installed?)\n", src);
        return 1;
    }
    std::vector<uint8_t> font = bytes;
    // A plain font file is copied unchanged even with --face, and a collection without --face is
    // copied whole.
    if (family && bytes.size() >= 4 && std::memcmp(bytes.data(), "ttcf", 4) == 0) {
        const long index = findFace(src, family);
        if (index < 0 || !extractFace(bytes, uint32_t(index), &font)) {
            std::fprintf(stderr, "gk_fontinstall: no face \"%s\" in %s\n", family, src);
            return 1;
        }
    }
    // Comes before the stream is opened, because ofstream does not create missing folders.
    gkt::makeParentFolders(out);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    return file ? 0 : 1;
}
