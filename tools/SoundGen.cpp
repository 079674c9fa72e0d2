// Writes the game's sound files as short generated tones, MP3-encoded, so every sound path
// the game plays exists and decodes. Usage: gk_soundgen --list sounds.tsv --out PACK_DIR
// Each list line: path, then notes "FREQ:MS" (0 Hz is a rest), then "loop" for music.
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/Bitmap.h"
#include "lib/SubjectCatalogue.h"
#include "lib/CommandLine.h"

namespace {

constexpr int kRate = 22050;

std::vector<short> synthesise(const std::string& notes) {
    std::vector<short> samples;
    std::istringstream in(notes);
    std::string note;
    while (in >> note) {
        float frequency = 0;
        int millis = 0;
        if (std::sscanf(note.c_str(), "%f:%d", &frequency, &millis) != 2) continue;
        const int count = kRate * millis / 1000;
        for (int i = 0; i < count; ++i) {
            // Short attack and release keep the notes from clicking.
            const float t = float(i) / kRate;
            const float envelope = std::fmin(1.0f, std::fmin(i / 220.0f, (count - i) / 660.0f));
            const float wave = std::sin(6.2831853f * frequency * t) + 0.3f * std::sin(12.566371f * frequency * t);
            samples.push_back(short(frequency > 0 ? 9000.0f * envelope * wave : 0));
        }
    }
    return samples;
}

bool encode(const std::vector<short>& samples, const std::string& path) {
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 48);
    lame_set_quality(lame, 5);
    // No tag frame: the bytes then depend on the samples alone.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 7200);
    int size = lame_encode_buffer(lame, const_cast<short*>(samples.data()), nullptr, int(samples.size()), mp3.data(),
                                  int(mp3.size()));
    if (size >= 0) size += lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
    lame_close(lame);
    if (size <= 0) return false;
    gkt::makeParentFolders(path);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(mp3.data()), size);
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    const char* list = gkt::argument(argc, argv, "--list");
    const char* out = gkt::argument(argc, argv, "--out");
    if (!list || !out) {
        std::fprintf(stderr, "usage: %s --list sounds.tsv --out DIR\n", argv[0]);
        return 2;
    }
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "gk_soundgen: cannot read %s\n", list);
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto fields = gkt::splitTabs(line);
        if (fields.size() < 2) continue;
        const auto samples = synthesise(fields[1]);
        if (samples.empty() || !encode(samples, std::string(out) + "/" + fields[0])) {
            std::fprintf(stderr, "gk_soundgen: cannot make %s\n", fields[0].c_str());
            return 1;
        }
    }
    return 0;
}
