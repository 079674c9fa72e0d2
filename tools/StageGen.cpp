// Generates the stage catalogue "json/stage.json" and the jigsaw pictures
// "images/puzzle/bg/<stage>.jpg" from the subject data. Usage:
//   gk_stagegen --data DIR --font SYMBOL_FONT --out PACK_DIR [--no-pictures] [--preview FILE]
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/Bitmap.h"
#include "lib/FontRenderer.h"
#include "lib/JsonText.h"
#include "lib/StageBuilder.h"
#include "lib/CommandLine.h"

using namespace gkt;

namespace {

// This also caps the preview range and sets the number of jigsaws: 700 / 10 gives 70 pictures.
constexpr int kStageCount = 700;
constexpr int kJigsawSide = 640;

// The first two episodes hold 10 stages each and later ones 20. Stage 21 gives 20 / 20 + 2 = 3,
// stage 40 still gives 3, and stage 41 gives 4.
int episodeOf(int stage) { return stage <= 10 ? 1 : stage <= 20 ? 2 : (stage - 1) / 20 + 2; }

// The episode's theme colour, as the game tints the board.
Rgba themeColour(int episode) {
    // Each entry packs red, green and blue from the high byte down, and the shifts below take them
    // apart.
    static const uint32_t colours[5] = {0x823cbd, 0x21880c, 0xca3a3a, 0x035abc, 0xc22d7a};
    // Colours repeat every five episodes, except that 33 and 34 swap theirs: the remainder alone
    // would give them 3 and 4.
    const int index = episode == 33 ? 4 : episode == 34 ? 3 : episode % 5;
    const uint32_t v = colours[index];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

// Factors below 1 scale towards black; from 1 up, the part above 1 is the share of the way to
// white. A channel of 100 becomes 60 at 0.6 and 154 at 1.35, as the fraction is cut off.
Rgba shade(Rgba c, float factor) {
    auto channel = [&](uint8_t v) {
        const float out = factor >= 1.0f ? v + (255 - v) * (factor - 1.0f) : v * factor;
        return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, out)));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// The stage picture drawn large: bevelled tiles on paper, so a finished jigsaw shows it.
Bitmap drawJigsawPicture(const StageDefinition& d) {
    Bitmap picture(kJigsawSide, kJigsawSide, {250, 244, 228, 255});
    const Rgba colour = themeColour(episodeOf(d.stage));
    const Rgba light = shade(colour, 1.35f), dark = shade(colour, 0.6f);
    for (int r = 0; r < d.side; ++r) {
        for (int c = 0; c < d.side; ++c) {
            // Both edges come from the cell index rather than from a fixed tile size, so
            // neighbours share an edge and the last cell ends exactly at 640. With 15 cells a
            // side, the first spans 0 to 42 and the second 42 to 85.
            const int x0 = c * kJigsawSide / d.side, x1 = (c + 1) * kJigsawSide / d.side;
            const int y0 = r * kJigsawSide / d.side, y1 = (r + 1) * kJigsawSide / d.side;
            if (d.colorInfo[r * d.side + c] != '1') {
                picture.strokeRect(x0, y0, x1 - x0, y1 - y0, 1, {236, 226, 204, 255});
                continue;
            }
            // Three overlapping rectangles make the bevel, so their order matters: dark
            // everywhere, light over all but the right and bottom strips, then the plain colour in
            // the middle. A 64-pixel tile has a bevel of 9 and a centre of 46.
            const int bevel = std::max(1, (x1 - x0) / 7);
            picture.fillRect(x0, y0, x1 - x0, y1 - y0, dark);
            picture.fillRect(x0, y0, x1 - x0 - bevel, y1 - y0 - bevel, light);
            picture.fillRect(x0 + bevel, y0 + bevel, x1 - x0 - 2 * bevel, y1 - y0 - 2 * bevel, colour);
        }
    }
    return picture;
}

// Every stage picture side by side, for a quick look at the whole catalogue.
void writePreview(const std::vector<StageDefinition>& stages, const std::string& path, int scale) {
    int largest = 0;
    for (const auto& d : stages) largest = std::max(largest, d.side);
    // The extra 4 pixels leave a margin of 2 around the largest picture. A largest side of 20 at
    // scale 1 gives tiles of 24 and 66 columns; the lower limit of one column keeps the divisions
    // below valid when a tile is wider than 1600.
    const int tile = largest * scale + 4, columns = std::max(1, 1600 / tile);
    const int rows = (static_cast<int>(stages.size()) + columns - 1) / columns;
    Bitmap sheet(columns * tile, rows * tile, {255, 255, 255, 255});
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto& d = stages[i];
        const int ox = static_cast<int>(i % columns) * tile + 2, oy = static_cast<int>(i / columns) * tile + 2;
        for (int r = 0; r < d.side; ++r)
            for (int c = 0; c < d.side; ++c) {
                const size_t k = static_cast<size_t>(r) * d.side + c;
                Rgba ink = d.colorInfo[k] == '1' ? Rgba{30, 30, 30, 255} : Rgba{225, 225, 225, 255};
                // A later test overrides an earlier one, so a cell marked in both maps shows the
                // blue of randomInfo.
                if (d.openInfo[k] == '1') ink = {220, 60, 60, 255};
                if (d.randomInfo[k] == '1') ink = {60, 120, 220, 255};
                sheet.fillRect(ox + c * scale, oy + r * scale, scale, scale, ink);
            }
    }
    sheet.savePng(path);
}

// The maps go in unescaped, so they must hold only characters that JSON allows as they are. The
// side appears twice because the grid is square.
std::string definitionText(const StageDefinition& d) {
    return "{\"baseinfo\":\"" + std::to_string(d.side) + ";" + std::to_string(d.side) +
           "\",\"colorinfo\":\"" + d.colorInfo + "\",\"randominfo\":\"" + d.randomInfo + "\",\"openinfo\":\"" +
           d.openInfo + "\"}";
}

// Each entry reads through d.subject, so stages without a subject have to be rejected before this
// is called.
std::string catalogueText(const std::vector<StageDefinition>& stages) {
    std::string out = "{\n";
    for (const auto& d : stages) {
        // The definition is itself JSON stored as a string, so jsonQuoted escapes its inner quotes
        // and a reader has to parse it a second time.
        out += "  " + jsonQuoted(std::to_string(d.stage)) + ": {\"question\": " + jsonQuoted(d.subject->id) +
               ", \"definition\": " + jsonQuoted(definitionText(d));
        // The subject's words are matched to languages by position, so both lists must keep the
        // same order.
        for (size_t i = 0; i < kAnswerLanguages.size(); ++i)
            out += ", " + jsonQuoted(kAnswerLanguages[i]) + ": " + jsonQuoted(d.subject->words[i]);
        // A par time: about two seconds a cell.
        out += ", \"stagetime\": " + std::to_string(d.side * d.side * 2) + "}";
        // The last entry is recognised by its stage number, which therefore must not occur earlier
        // in the list, or a comma would be lost.
        out += d.stage == stages.back().stage ? "\n" : ",\n";
    }
    return out + "}\n";
}

// Unlike gkt::argument, this needs no value after the name, so a switch is found even as the last
// word.
bool hasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

}  // namespace

// Returns 2 for missing arguments and 1 for a failed step. The steps run from loading to checking,
// then the catalogue, the jigsaws and the optional preview.
int main(int argc, char** argv) {
    const char* data = gkt::argument(argc, argv, "--data");
    const char* font = gkt::argument(argc, argv, "--font");
    const char* outDir = gkt::argument(argc, argv, "--out");
    if (!data || !font || !outDir) {
        std::fprintf(stderr, "usage: %s --data DIR --font FONT --out DIR [--no-pictures] [--preview FILE]\n", argv[0]);
        return 2;
    }
    const std::string dataDir = data, out = outDir;
    SubjectCatalogue catalogue;
    std::string error;
    if (!catalogue.load(dataDir + "/subjects.tsv", dataDir + "/pixelart.txt", dataDir + "/stage_sizes.txt", &error)) {
        std::fprintf(stderr, "gk_stagegen: %s\n", error.c_str());
        return 1;
    }
    FontRenderer symbols(font);
    if (!symbols.ok()) {
        std::fprintf(stderr, "gk_stagegen: cannot open font %s\n", font);
        return 1;
    }
    const StageBuilder builder(catalogue, symbols);
    const std::vector<StageDefinition> stages = builder.buildCatalogue(kStageCount);

    // The loop goes through all stages before giving up, so one run reports each bad one. Nothing
    // has been written at this point, so a failed check leaves existing output alone.
    int failures = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        std::string why;
        // The subject is tested first, so isFair is not called for a stage without one.
        if (!stages[i].subject || !StageBuilder::isFair(stages[i], &why)) {
            std::fprintf(stderr, "gk_stagegen: stage %zu: %s\n", i + 1,
                         stages[i].subject ? why.c_str() : "no subject makes a fair picture");
            ++failures;
        }
    }
    if (failures > 0) return 1;
    const std::string jsonPath = out + "/json/stage.json";
    makeParentFolders(jsonPath);
    std::ofstream json(jsonPath, std::ios::binary);
    json << catalogueText(stages);
    if (!json) {
        std::fprintf(stderr, "gk_stagegen: cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    if (!hasFlag(argc, argv, "--no-pictures")) {
        // The threads take jobs from one atomic counter, so each index goes to exactly one of
        // them. They only read the stages, and each picture has its own bitmap and file.
        std::atomic<int> next{0}, written{0};
        std::vector<std::thread> workers;
        const int jigsaws = kStageCount / 10;
        // hardware_concurrency may return 0 when the number is unknown; the outer max still starts
        // one worker.
        for (unsigned t = 0; t < std::max(1u, std::min(8u, std::thread::hardware_concurrency())); ++t)
            workers.emplace_back([&] {
                for (int i = next++; i < jigsaws; i = next++) {
                    // Every tenth stage gets a picture: job 0 takes index 9 and job 69 takes index
                    // 699, so the list must hold all 700 stages.
                    const StageDefinition& d = stages[(i + 1) * 10 - 1];
                    const std::string path = out + "/images/puzzle/bg/" + std::to_string(d.stage) + ".jpg";
                    if (drawJigsawPicture(d).saveJpeg(path)) ++written;
                    else std::fprintf(stderr, "gk_stagegen: cannot write %s\n", path.c_str());
                }
            });
        // The workers use local variables by reference, so they must finish before those go away
        // and before the count is compared.
        for (auto& worker : workers) worker.join();
        if (written != jigsaws) return 1;
    }
    if (const char* preview = gkt::argument(argc, argv, "--preview")) {
        const char* scale = gkt::argument(argc, argv, "--preview-scale");
        const char* first = gkt::argument(argc, argv, "--preview-first");
        const char* last = gkt::argument(argc, argv, "--preview-last");
        // The bounds count from 1 and include both ends: 11 and 20 copy indexes 10 to 19. A last
        // stage below the first is raised to it, so 11 and 5 still show one picture.
        const int from = first ? std::atoi(first) : 1, to = last ? std::atoi(last) : kStageCount;
        std::vector<StageDefinition> shown(stages.begin() + std::clamp(from - 1, 0, kStageCount),
                                           stages.begin() + std::clamp(to, from, kStageCount));
        writePreview(shown, preview, scale ? std::max(1, std::atoi(scale)) : 1);
    }
    return 0;
}
